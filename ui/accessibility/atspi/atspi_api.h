// The libraries the AT-SPI bridge works through, opened at run time only:
// a plain start maps none of them.  Their headers give the types and the
// functions' signatures; the functions themselves are looked up by name.
#pragma once

#include <atk/atk.h>
#include <dbus/dbus.h>
#include <glib-unix.h>

#include <string>

// From at-spi2-atk's atk-bridge.h, whose package the build does not need.
extern "C" {
int atk_bridge_adaptor_init(int* argc, char** argv[]);
void atk_bridge_adaptor_cleanup(void);
}

namespace ui::atspi {

#define LAB8_DBUS_FUNCTIONS(X)                 \
  X(dbus_error_init)                           \
  X(dbus_error_free)                           \
  X(dbus_connection_open_private)              \
  X(dbus_bus_register)                         \
  X(dbus_connection_close)                     \
  X(dbus_connection_unref)                     \
  X(dbus_connection_get_unix_fd)               \
  X(dbus_connection_read_write)                \
  X(dbus_connection_pop_message)               \
  X(dbus_connection_send_with_reply_and_block) \
  X(dbus_bus_add_match)                        \
  X(dbus_message_new_method_call)              \
  X(dbus_message_append_args)                  \
  X(dbus_message_get_args)                     \
  X(dbus_message_unref)                        \
  X(dbus_message_is_signal)                    \
  X(dbus_message_iter_init)                    \
  X(dbus_message_iter_get_arg_type)            \
  X(dbus_message_iter_get_basic)               \
  X(dbus_message_iter_next)                    \
  X(dbus_message_iter_recurse)

#define LAB8_GLIB_FUNCTIONS(X) \
  X(g_main_loop_new)           \
  X(g_main_loop_run)           \
  X(g_main_loop_quit)          \
  X(g_main_loop_unref)         \
  X(g_idle_add)                \
  X(g_timeout_add)             \
  X(g_unix_fd_add)             \
  X(g_source_remove)           \
  X(g_free)                    \
  X(g_strdup)                  \
  X(g_strndup)                 \
  X(g_utf8_strlen)             \
  X(g_utf8_offset_to_pointer)  \
  X(g_utf8_get_char)

#define LAB8_GOBJECT_FUNCTIONS(X) \
  X(g_type_register_static)       \
  X(g_type_from_name)             \
  X(g_type_add_interface_static)  \
  X(g_type_class_ref)             \
  X(g_object_new)                 \
  X(g_object_ref)                 \
  X(g_object_unref)               \
  X(g_object_notify)              \
  X(g_signal_emit_by_name)

#define LAB8_ATK_FUNCTIONS(X) \
  X(atk_object_get_type)      \
  X(atk_component_get_type)   \
  X(atk_action_get_type)      \
  X(atk_text_get_type)        \
  X(atk_image_get_type)       \
  X(atk_table_get_type)       \
  X(atk_window_get_type)      \
  X(atk_util_get_type)        \
  X(atk_state_set_new)        \
  X(atk_state_set_add_state)  \
  X(atk_object_notify_state_change)

#define LAB8_BRIDGE_FUNCTIONS(X) \
  X(atk_bridge_adaptor_init)     \
  X(atk_bridge_adaptor_cleanup)

#define LAB8_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;

// The session bus client, which the window system's libraries load anyway.
struct Dbus {
  LAB8_DBUS_FUNCTIONS(LAB8_DECLARE_FUNCTION)
};

// GLib, GObject, ATK and the at-spi2-atk bridge: loaded when the desktop's
// accessibility is switched on, and then kept for the process's life
// (GObject's type system cannot be unloaded).
struct Atk {
  LAB8_GLIB_FUNCTIONS(LAB8_DECLARE_FUNCTION)
  LAB8_GOBJECT_FUNCTIONS(LAB8_DECLARE_FUNCTION)
  LAB8_ATK_FUNCTIONS(LAB8_DECLARE_FUNCTION)
  LAB8_BRIDGE_FUNCTIONS(LAB8_DECLARE_FUNCTION)
};

#undef LAB8_DECLARE_FUNCTION

// Opens the libraries and finds every function; on failure says which one
// is missing in `error`.
bool Load(Dbus& dbus, std::string& error);
bool Load(Atk& atk, std::string& error);

}  // namespace ui::atspi
