// The at-spi2-atk bridge and nothing else: one ATK object as the root, the
// bridge started, its loop run for a moment, the bridge cleaned up.  What
// memcheck finds lost here is the library's own, whatever lab8 does.
#include <atk/atk.h>

// From atk-bridge.h, as the program declares them.
int atk_bridge_adaptor_init(int* argc, char** argv[]);
void atk_bridge_adaptor_cleanup(void);

static AtkObject* root;

static AtkObject* get_root(void) { return root; }

static gboolean quit(gpointer loop) {
  g_main_loop_quit(loop);
  return FALSE;
}

int main(void) {
  root = g_object_new(ATK_TYPE_OBJECT, NULL);
  atk_object_set_role(root, ATK_ROLE_APPLICATION);
  AtkUtilClass* util = g_type_class_ref(ATK_TYPE_UTIL);
  util->get_root = get_root;
  if (atk_bridge_adaptor_init(NULL, NULL) != 0) return 2;
  GMainLoop* loop = g_main_loop_new(NULL, FALSE);
  g_timeout_add(500, quit, loop);
  g_main_loop_run(loop);
  atk_bridge_adaptor_cleanup();
  g_main_loop_unref(loop);
  g_object_unref(root);
  g_type_class_unref(util);
  return 0;
}
