/*
 * Shows the program's accessible tree to screen readers as ATK objects, one for each node, whose
 * callbacks in Glue read live values under the model lock. Start loads the libraries and joins the
 * first bus; Run then turns GLib's loop until Quit or the loss of the bus, and after a loss Join
 * can be called for the next one. Changes in the window go the other way, from the listener
 * methods through Push into a queue that FlushNotices empties on the loop. Keys are queued by
 * KeyHeard, which waits while DeliverKeys asks the reader's listeners.
 */
#include "ui/accessibility/atspi/atspi_bridge.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "ui/platform/posix/posix_process.h"
#include "ui/program_name.h"

namespace ui::atspi {
namespace {

// ATK asks for the application's object without saying whose: the one
// bridge of the process keeps it here, set once on the loop's thread.
AtkObject* root_object = nullptr;

// The limit DoAction gives to Send, so that a reader's click does not hold up the loop without
// end.
constexpr auto kActionTimeout = std::chrono::seconds(2);
// How long a key waits for the screen reader's answer before the window
// acts on it anyway (a reader that stopped must not stop the keyboard).
constexpr auto kKeyTimeout = std::chrono::milliseconds(1500);
// When, after joining, the window is announced (see Announce): once soon,
// once more for a registry slow to answer on a loaded machine.
constexpr std::array<unsigned, 2> kAnnounceDelaysMs = {500, 2000};

// The ATK interfaces a type gets. A row below names only what differs from the default, which is a
// component and nothing else.
struct Interfaces {
  bool component = true, action = false, text = false, image = false, window = false, table = false;
};

// How a role appears in ATK. The type name is also the key by which MakeObjects finds the
// registered GType again, so it must be unique in the process.
struct RoleType {
  AccessibleRole role;
  const char* type_name;
  AtkRole atk_role;
  Interfaces interfaces;
};

// Each role a node can carry needs a row here: TypeOf uses the result of its search without a
// check for "not found".
constexpr std::array kRoleTypes = {
    RoleType{
        AccessibleRole::Application, "Lab8Application", ATK_ROLE_APPLICATION, {.component = false}},
    RoleType{AccessibleRole::Frame, "Lab8Frame", ATK_ROLE_FRAME, {.window = true}},
    RoleType{AccessibleRole::MenuBar, "Lab8MenuBar", ATK_ROLE_MENU_BAR, {}},
    RoleType{AccessibleRole::Menu, "Lab8Menu", ATK_ROLE_MENU, {.action = true}},
    RoleType{AccessibleRole::MenuItem, "Lab8MenuItem", ATK_ROLE_MENU_ITEM, {.action = true}},
    RoleType{AccessibleRole::ToggleButton,
             "Lab8ToggleButton",
             ATK_ROLE_TOGGLE_BUTTON,
             {.action = true, .text = true}},
    RoleType{AccessibleRole::Label, "Lab8Label", ATK_ROLE_LABEL, {.text = true}},
    RoleType{AccessibleRole::Image, "Lab8Image", ATK_ROLE_IMAGE, {.image = true}},
    RoleType{AccessibleRole::Table, "Lab8Table", ATK_ROLE_TABLE, {.table = true}},
    RoleType{
        AccessibleRole::ColumnHeader, "Lab8ColumnHeader", ATK_ROLE_COLUMN_HEADER, {.text = true}},
    RoleType{AccessibleRole::TableCell, "Lab8TableCell", ATK_ROLE_TABLE_CELL, {.text = true}},
};

const RoleType& TypeOf(AccessibleRole role) {
  return *std::find_if(kRoleTypes.begin(), kRoleTypes.end(),
                       [role](const RoleType& t) { return t.role == role; });
}

}  // namespace

// An ATK object: the node it shows and the bridge that answers for it.
struct Object {
  // Must stay the first member: GObject and ATK hand around a pointer to the AtkObject, and
  // Glue::Of casts that same address to Object.
  AtkObject atk;
  // Filled in by MakeObjects only after g_object_new has returned, so nothing that runs during
  // construction may use the bridge or the node.
  Bridge* bridge;
  // One index for the tree's nodes, objects_, names_ and descriptions_ alike.
  int node;
};

// A key on its way from the UI thread to the screen reader's listeners.
struct Bridge::KeyCall {
  AtkKeyEventStruct event{};
  // Owns the characters that event.string points to while the listeners run.
  std::string text;
  // Both flags are written under keys_mutex_; `consumed` means something only once `done` is true.
  bool done = false;
  bool consumed = false;
};

// The C callbacks given to ATK and GLib. Being nested in Bridge, they may use its private members;
// they hold no state and find their bridge through the instance or the user data.
struct Bridge::Glue {
  // Serves the interface pointers (AtkText, AtkTable and the rest) as well, because GObject passes
  // the instance itself for an interface, not a separate part of it.
  static Object& Of(void* instance) { return *static_cast<Object*>(instance); }
  static Bridge& BridgeOf(void* instance) { return *Of(instance).bridge; }
  static const AccessibleNode& NodeOf(void* instance) {
    return Of(instance).bridge->tree_.Node(Of(instance).node);
  }

  // AtkObject.
  static const gchar* Name(AtkObject* o) {
    Bridge& b = BridgeOf(o);
    const int node = Of(o).node;
    std::string name;
    {
      // The lock covers only the reading of the tree; the string is a copy and is stored after the
      // lock is released.
      const auto lock = b.application_.ModelLock();
      name = b.tree_.Name(node);
    }
    // ATK borrows the returned pointer, so the string has to outlive the call. It is replaced only
    // when the name differs, which keeps a pointer handed out earlier valid as long as the name
    // stays the same.
    std::string& kept = b.names_[static_cast<std::size_t>(node)];
    if (kept != name) kept = std::move(name);
    return kept.c_str();
  }
  static const gchar* Description(AtkObject* o) {
    Bridge& b = BridgeOf(o);
    const int node = Of(o).node;
    std::string description;
    {
      const auto lock = b.application_.ModelLock();
      description = b.tree_.Description(node);
    }
    // Kept for the borrowed pointer in the same way as the name.
    std::string& kept = b.descriptions_[static_cast<std::size_t>(node)];
    if (kept != description) kept = std::move(description);
    return kept.c_str();
  }
  static AtkObject* Parent(AtkObject* o) {
    // The parent is returned without a new reference, as ATK defines get_parent, unlike the child
    // from RefChild. The root has a negative parent and gives null.
    const int parent = NodeOf(o).parent;
    return parent < 0 ? nullptr : BridgeOf(o).objects_[static_cast<std::size_t>(parent)];
  }
  static gint ChildCount(AtkObject* o) { return static_cast<gint>(NodeOf(o).children.size()); }
  static AtkObject* RefChild(AtkObject* o, gint i) {
    const auto& children = NodeOf(o).children;
    // With three children, 0 to 2 pass, while -1 and 3 give null.
    if (i < 0 || static_cast<std::size_t>(i) >= children.size()) return nullptr;
    Bridge& b = BridgeOf(o);
    // Two steps: the position among the children gives a node index, and that index gives the
    // object. The caller owns the reference added next.
    AtkObject* child = b.objects_[static_cast<std::size_t>(children[static_cast<std::size_t>(i)])];
    (b.atk_.g_object_ref)(child);  // GLib defines a macro of that name
    return child;
  }
  static gint IndexInParent(AtkObject* o) {
    return NodeOf(o).parent < 0 ? -1 : NodeOf(o).index_in_parent;
  }
  static AtkRole Role(AtkObject* o) { return TypeOf(NodeOf(o).role).atk_role; }
  static AtkStateSet* RefStates(AtkObject* o) {
    Bridge& b = BridgeOf(o);
    const AccessibleNode& node = NodeOf(o);
    // The live states are copied at one moment under the lock; the set is built from the copy
    // afterwards, and the caller owns it.
    AccessibleStates states;
    {
      const auto lock = b.application_.ModelLock();
      states = b.tree_.States(Of(o).node);
    }
    AtkStateSet* set = b.atk_.atk_state_set_new();
    const auto add = [&](AtkStateType s) { b.atk_.atk_state_set_add_state(set, s); };
    // The application is no widget, so its set stays empty.
    if (node.role == AccessibleRole::Application) return set;
    add(ATK_STATE_ENABLED);
    add(ATK_STATE_SENSITIVE);
    // Visible and showing go together here, and StateChanged reports them as a pair for the same
    // reason.
    if (states.showing) {
      add(ATK_STATE_VISIBLE);
      add(ATK_STATE_SHOWING);
    }
    if (states.focusable) add(ATK_STATE_FOCUSABLE);
    if (states.focused) add(ATK_STATE_FOCUSED);
    if (states.selected) add(ATK_STATE_SELECTED);
    // Lasting abilities, such as checkable or selectable, are added for the role alone; the
    // current value beside them depends on the states just read.
    switch (node.role) {
      case AccessibleRole::Frame:
        if (states.active) add(ATK_STATE_ACTIVE);
        break;
      case AccessibleRole::ToggleButton:
        add(ATK_STATE_CHECKABLE);
        if (states.checked) add(ATK_STATE_CHECKED);
        break;
      case AccessibleRole::Menu:
        add(ATK_STATE_SELECTABLE);
        if (states.expanded) add(ATK_STATE_EXPANDED);
        break;
      case AccessibleRole::MenuItem:
        add(ATK_STATE_SELECTABLE);
        break;
      case AccessibleRole::Label:
        add(ATK_STATE_SINGLE_LINE);
        break;
      default:
        break;
    }
    return set;
  }

  // AtkComponent: screen rectangles, or relative to the window or parent.
  static TRect RectIn(void* instance, AtkCoordType coords) {
    Bridge& b = BridgeOf(instance);
    // Held across both rectangles, so that a window moved in between cannot give a position
    // measured from the wrong origin.
    const auto lock = b.application_.ModelLock();
    const TRect r = b.tree_.ScreenRect(Of(instance).node);
    // -1 stands for screen coordinates. The root asked for parent coordinates also ends there,
    // since its parent is negative.
    int base = -1;
    if (coords == ATK_XY_WINDOW) base = AccessibleTree::kFrame;
    if (coords == ATK_XY_PARENT) base = NodeOf(instance).parent;
    if (base < 0) return r;
    // A node at 120, 80 on the screen, in a frame that starts at 100, 50, comes out at 20, 30 for
    // ATK_XY_WINDOW; its size is unchanged.
    const TRect origin = b.tree_.ScreenRect(base);
    return r.Offset(-origin.left, -origin.top);
  }
  static void Extents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
    const TRect r = RectIn(c, coords);
    // The caller may leave out any of the four results by passing null.
    if (x != nullptr) *x = r.left;
    if (y != nullptr) *y = r.top;
    if (w != nullptr) *w = r.Width();
    if (h != nullptr) *h = r.Height();
  }
  static AtkLayer Layer(AtkComponent* c) {
    switch (NodeOf(c).role) {
      case AccessibleRole::Frame:
        return ATK_LAYER_WINDOW;
      case AccessibleRole::MenuItem:
        return ATK_LAYER_POPUP;
      default:
        return ATK_LAYER_WIDGET;
    }
  }

  // AtkAction: one action, a click.
  static gboolean DoAction(AtkAction* a, gint i) {
    // ActionCount reports one action, so 0 is the only index that does anything.
    if (i != 0) return FALSE;
    InputEvent e;
    e.kind = InputEvent::Kind::Invoke;
    // The click goes to the node's component as an Invoke event through the application, not
    // straight to the component from this thread; the reader is told of success only when Send
    // returns true.
    e.target = NodeOf(a).component;
    return BridgeOf(a).application_.Send(e, kActionTimeout) ? TRUE : FALSE;
  }
  static gint ActionCount(AtkAction* /*a*/) { return 1; }
  static const gchar* ActionName(AtkAction* /*a*/, gint i) { return i == 0 ? "click" : nullptr; }
  static const gchar* ActionLocalizedName(AtkAction* /*a*/, gint i) {
    return i == 0 ? "нажать" : nullptr;
  }
  static const gchar* ActionDescription(AtkAction* /*a*/, gint i) {
    return i == 0 ? "Нажать, как мышью" : nullptr;
  }
  static const gchar* ActionKeybinding(AtkAction* /*a*/, gint /*i*/) { return nullptr; }

  // AtkText: the caption, in characters.
  static std::string TextOf(void* instance) {
    // Returns a copy, so that callers can count and cut one unchanging string after the lock is
    // gone, even if the caption changes meanwhile.
    Bridge& b = BridgeOf(instance);
    const auto lock = b.application_.ModelLock();
    return b.tree_.Text(Of(instance).node);
  }
  // [start, end) clamped to the text's characters; end -1 is its end.
  static gchar* Slice(const Atk& atk, const std::string& text, gint start, gint end) {
    // Offsets count characters, not bytes. For "нет" with start 1 and end 2 the pointers lie 2 and
    // 4 bytes in, and the two bytes of "е" are copied.
    const auto count = static_cast<gint>(atk.g_utf8_strlen(text.c_str(), -1));
    if (end < 0 || end > count) end = count;
    // The end has to be settled first: it is then 0 or more, which makes it a valid upper bound
    // for clamp. A start past the end gives an empty string, as with start 5 and end 2, which
    // become 2 and 2.
    start = std::clamp(start, 0, end);
    const gchar* from = atk.g_utf8_offset_to_pointer(text.c_str(), start);
    const gchar* to = atk.g_utf8_offset_to_pointer(text.c_str(), end);
    // g_strndup takes a length in bytes, hence the difference of the pointers. The new string
    // belongs to the caller, to be released with g_free.
    return atk.g_strndup(from, static_cast<gsize>(to - from));
  }
  static gchar* Text(AtkText* t, gint start, gint end) {
    return Slice(BridgeOf(t).atk_, TextOf(t), start, end);
  }
  static gint CharacterCount(AtkText* t) {
    return static_cast<gint>(BridgeOf(t).atk_.g_utf8_strlen(TextOf(t).c_str(), -1));
  }
  static gunichar CharacterAt(AtkText* t, gint offset) {
    const Atk& atk = BridgeOf(t).atk_;
    const std::string text = TextOf(t);
    // An offset equal to the count is already outside, and 0 is the answer for no character.
    if (offset < 0 || offset >= static_cast<gint>(atk.g_utf8_strlen(text.c_str(), -1))) return 0;
    return atk.g_utf8_get_char(atk.g_utf8_offset_to_pointer(text.c_str(), offset));
  }
  static gint Caret(AtkText* /*t*/) { return 0; }
  static gint SelectionCount(AtkText* /*t*/) { return 0; }
  // A character, the word around it (between spaces), or the whole text:
  // every caption is one line and one sentence.
  static gchar* StringAt(AtkText* t, gint offset, AtkTextGranularity granularity, gint* start,
                         gint* end) {
    const Atk& atk = BridgeOf(t).atk_;
    const std::string text = TextOf(t);
    const auto count = static_cast<gint>(atk.g_utf8_strlen(text.c_str(), -1));
    // Unlike CharacterAt, the position after the last character is accepted; by character it gives
    // an empty string with start and end both at the count.
    offset = std::clamp(offset, 0, count);
    gint from = 0;
    gint to = count;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
      from = offset;
      to = std::min(offset + 1, count);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
      // Takes a character offset that must be below the count; the loops below test their bounds
      // before they call it.
      const auto space = [&](gint i) {
        return atk.g_utf8_get_char(atk.g_utf8_offset_to_pointer(text.c_str(), i)) == ' ';
      };
      // In "ab cd", offset 1 goes back to 0 and forward over the space to 3, giving "ab ". Offset
      // 2, the space itself, gives the same word, and offset 3 gives "cd" from 3 to 5, so the
      // words cover the text without gaps.
      from = offset;
      while (from > 0 && !space(from - 1)) --from;
      to = offset;
      while (to < count && !space(to)) ++to;
      while (to < count && space(to)) ++to;  // a word takes the spaces after it
    }
    // The range reported is in characters and matches the string returned, so a reader can go on
    // from `end` to the next piece.
    if (start != nullptr) *start = from;
    if (end != nullptr) *end = to;
    return Slice(atk, text, from, to);
  }
  static gchar* TextAt(AtkText* t, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    // The older boundary call is answered through StringAt. Line, sentence and other boundaries
    // keep this value, for which StringAt returns the whole caption; both word boundaries give the
    // word with the spaces after it.
    AtkTextGranularity granularity = ATK_TEXT_GRANULARITY_LINE;
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) granularity = ATK_TEXT_GRANULARITY_CHAR;
    if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END) {
      granularity = ATK_TEXT_GRANULARITY_WORD;
    }
    return StringAt(t, offset, granularity, start, end);
  }

  // AtkTable: the rows below the header, whose cells are the column
  // headers.  A cell's index is its index among the table's children.
  static const AccessibleTree& TreeOf(void* instance) { return BridgeOf(instance).tree_; }
  static AtkObject* RefAt(AtkTable* t, gint row, gint column) {
    // Cell answers with a node index, negative when the table has no such cell.
    const int cell = TreeOf(t).Cell(Of(t).node, row, column);
    if (cell < 0) return nullptr;
    Bridge& b = BridgeOf(t);
    AtkObject* o = b.objects_[static_cast<std::size_t>(cell)];
    (b.atk_.g_object_ref)(o);
    return o;
  }
  static gint IndexAt(AtkTable* t, gint row, gint column) {
    const int cell = TreeOf(t).Cell(Of(t).node, row, column);
    // Turns the row and column into the position among the table's children, the number that
    // ColumnAtIndex and RowAtIndex take back.
    return cell < 0 ? -1 : TreeOf(t).Node(cell).index_in_parent;
  }
  static const AccessibleNode* ChildAt(AtkTable* t, gint index) {
    const auto& children = NodeOf(t).children;
    // The header cells are children of the table too, so an index can lead to one of them.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    return &TreeOf(t).Node(children[static_cast<std::size_t>(index)]);
  }
  static gint ColumnAtIndex(AtkTable* t, gint index) {
    const AccessibleNode* cell = ChildAt(t, index);
    return cell == nullptr ? -1 : cell->column;
  }
  static gint RowAtIndex(AtkTable* t, gint index) {
    const AccessibleNode* cell = ChildAt(t, index);
    // The tree counts the header as row 0 and ATK's rows begin below it, so a stored row of 3 is
    // reported as 2.
    return cell == nullptr ? -1 : cell->row - 1;  // the header's is -1
  }
  static gint ColumnCount(AtkTable* t) { return TreeOf(t).TableColumns(Of(t).node); }
  static gint RowCount(AtkTable* t) { return TreeOf(t).TableRows(Of(t).node); }
  // No cell spans several rows or columns; the one function serves both extents.
  static gint OneCell(AtkTable* /*t*/, gint /*row*/, gint /*column*/) { return 1; }
  static AtkObject* ColumnHeader(AtkTable* t, gint column) {
    const int cell = TreeOf(t).HeaderCell(Of(t).node, column);
    // Borrowed by the caller, as ATK defines this call, so no reference is added here, in contrast
    // to RefAt.
    return cell < 0 ? nullptr : BridgeOf(t).objects_[static_cast<std::size_t>(cell)];
  }
  static const gchar* ColumnDescription(AtkTable* t, gint column) {
    const int cell = TreeOf(t).HeaderCell(Of(t).node, column);
    // Points into the tree's own node instead of a kept copy, so it lasts only as long as that
    // node's text is left alone.
    return cell < 0 ? nullptr : TreeOf(t).Node(cell).text.c_str();
  }

  // AtkImage.
  static const gchar* ImageDescription(AtkImage* i) { return NodeOf(i).description.c_str(); }
  static void ImageSize(AtkImage* i, gint* w, gint* h) {
    // The size is the same in every coordinate system, and screen coordinates spare the second
    // rectangle.
    const TRect r = RectIn(i, ATK_XY_SCREEN);
    if (w != nullptr) *w = r.Width();
    if (h != nullptr) *h = r.Height();
  }
  static void ImagePosition(AtkImage* i, gint* x, gint* y, AtkCoordType coords) {
    const TRect r = RectIn(i, coords);
    if (x != nullptr) *x = r.left;
    if (y != nullptr) *y = r.top;
  }

  // AtkUtil.
  static AtkObject* Root() { return root_object; }
  static const gchar* ToolkitName() { return ProgramName(); }
  static const gchar* ToolkitVersion() { return "1.0"; }
  // The screen reader's key listeners, kept by the one bridge.
  static guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data) {
    // Listeners are kept in the bridge, which is found through the root object; without one there
    // is nowhere to put them, and 0 is returned as no id.
    if (root_object == nullptr || listener == nullptr) return 0;
    Bridge& b = BridgeOf(root_object);
    // The list is also read by KeyHeard on the UI thread.
    const std::lock_guard lock(b.keys_mutex_);
    b.key_listeners_.push_back({++b.last_listener_id_, listener, data});
    return b.last_listener_id_;
  }
  static void RemoveKeyListener(guint id) {
    if (root_object == nullptr) return;
    Bridge& b = BridgeOf(root_object);
    const std::lock_guard lock(b.keys_mutex_);
    // An unknown id removes nothing. DeliverKeys works on a copy of the list, so a listener may
    // take itself off while it is being called.
    std::erase_if(b.key_listeners_, [id](const KeyListener& l) { return l.id == id; });
  }

  // Type set-up.
  static void InitClass(gpointer klass, gpointer /*data*/) {
    // GObject calls this once for each registered type. All of them share the same functions,
    // since what differs between roles is read from the node; slots not set here keep what
    // AtkObject put there.
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_name = Name;
    c->get_description = Description;
    c->get_parent = Parent;
    c->get_n_children = ChildCount;
    c->ref_child = RefChild;
    c->get_index_in_parent = IndexInParent;
    c->get_role = Role;
    c->ref_state_set = RefStates;
  }
  static void InitComponent(gpointer iface, gpointer /*data*/) {
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->get_extents = Extents;
    c->get_layer = Layer;
  }
  static void InitAction(gpointer iface, gpointer /*data*/) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->do_action = DoAction;
    a->get_n_actions = ActionCount;
    a->get_name = ActionName;
    a->get_localized_name = ActionLocalizedName;
    a->get_description = ActionDescription;
    a->get_keybinding = ActionKeybinding;
  }
  static void InitText(gpointer iface, gpointer /*data*/) {
    auto* t = static_cast<AtkTextIface*>(iface);
    t->get_text = Text;
    t->get_character_count = CharacterCount;
    t->get_character_at_offset = CharacterAt;
    t->get_caret_offset = Caret;
    t->get_n_selections = SelectionCount;
    t->get_string_at_offset = StringAt;
    t->get_text_at_offset = TextAt;
  }
  static void InitImage(gpointer iface, gpointer /*data*/) {
    auto* i = static_cast<AtkImageIface*>(iface);
    i->get_image_description = ImageDescription;
    i->get_image_size = ImageSize;
    i->get_image_position = ImagePosition;
  }
  static void InitTable(gpointer iface, gpointer /*data*/) {
    auto* t = static_cast<AtkTableIface*>(iface);
    t->ref_at = RefAt;
    t->get_index_at = IndexAt;
    t->get_column_at_index = ColumnAtIndex;
    t->get_row_at_index = RowAtIndex;
    t->get_n_columns = ColumnCount;
    t->get_n_rows = RowCount;
    t->get_column_extent_at = OneCell;
    t->get_row_extent_at = OneCell;
    t->get_column_header = ColumnHeader;
    t->get_column_description = ColumnDescription;
  }
  // AtkWindow consists of signals and has no functions to fill in. The interface is still needed
  // on the frame, or Emit could not send "activate" and "deactivate" by name.
  static void InitWindow(gpointer /*iface*/, gpointer /*data*/) {}

  // Runs as an idle callback inside the loop it ends; FALSE makes GLib drop the source after this
  // one call.
  static gboolean QuitLoop(gpointer bridge) {
    auto& b = *static_cast<Bridge*>(bridge);
    b.atk_.g_main_loop_quit(b.loop_);
    return FALSE;
  }
  static gboolean Watch(gint /*fd*/, GIOCondition /*condition*/, gpointer bridge) {
    auto& b = *static_cast<Bridge*>(bridge);
    // Activity on the descriptor does not by itself mean the bus is gone, so the function given to
    // Run decides; TRUE keeps the watch.
    if (!b.gone_()) return TRUE;
    // Becomes the result of Run, and also tells it that the FALSE below has already removed this
    // source.
    b.bus_gone_ = true;
    b.atk_.g_main_loop_quit(b.loop_);
    return FALSE;
  }
};

Bridge::Bridge(TApplication& application, AccessibleTree tree)
    : application_(application), tree_(std::move(tree)) {}

Bridge::~Bridge() {
  // The global is cleared before the objects are released, so that Root cannot return a dead one,
  // and only if it still points to this bridge's root.
  if (!objects_.empty() && root_object == objects_[AccessibleTree::kRoot]) root_object = nullptr;
  // Calls through atk_ work here because objects exist only after a successful Load; the same
  // holds for the loop below. A bridge whose Start failed before that has neither.
  for (AtkObject* o : objects_) atk_.g_object_unref(o);
  if (loop_ != nullptr) atk_.g_main_loop_unref(loop_);
}

bool Bridge::RegisterTypes() {
  const GType base = atk_.atk_object_get_type();
  for (const RoleType& t : kRoleTypes) {
    // Types stay registered for the life of the process. An existing one can be reused because its
    // callbacks find the bridge through each instance, not through the class.
    if (atk_.g_type_from_name(t.type_name) != 0) continue;  // an earlier bridge made it
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = Glue::InitClass;
    // Makes g_object_new allocate room for the bridge pointer and the node index behind the
    // AtkObject. The class gets no fields of its own, hence the plain class size above.
    info.instance_size = sizeof(Object);
    const GType type = atk_.g_type_register_static(base, t.type_name, &info, GTypeFlags{});
    if (type == 0) return false;
    // Interfaces are added right after registration, before MakeObjects creates the first object
    // of the type.
    const auto add = [&](bool wanted, GType interface, GInterfaceInitFunc init) {
      if (!wanted) return;
      const GInterfaceInfo implementation{init, nullptr, nullptr};
      atk_.g_type_add_interface_static(type, interface, &implementation);
    };
    add(t.interfaces.component, atk_.atk_component_get_type(), Glue::InitComponent);
    add(t.interfaces.action, atk_.atk_action_get_type(), Glue::InitAction);
    add(t.interfaces.text, atk_.atk_text_get_type(), Glue::InitText);
    add(t.interfaces.image, atk_.atk_image_get_type(), Glue::InitImage);
    add(t.interfaces.window, atk_.atk_window_get_type(), Glue::InitWindow);
    add(t.interfaces.table, atk_.atk_table_get_type(), Glue::InitTable);
  }
  return true;
}

bool Bridge::Start(std::string& error) {
  // Measured: the bridge holds four descriptors from its start (GLib's
  // wake-ups, the session and accessibility buses), then a listening socket
  // and one connection for each client (two here: a screen reader and one
  // more) and a file at a time.  GLib ends the process when it cannot make
  // a wake-up, and spins on a client it cannot accept.
  constexpr int kDescriptors = 8;
  // Checked before anything is loaded, so that a refusal leaves none of these libraries in the
  // process.
  if (const long limit = posix::FileDescriptorShortage(kDescriptors)) {
    error = "too few file descriptors (the limit is " + std::to_string(limit) + ")";
    return false;
  }
  if (!Load(atk_, error)) return false;
  if (!RegisterTypes()) {
    error = "cannot register the accessible types";
    return false;
  }
  // One slot for each node, sized before the first object exists: Name and Description give out
  // pointers into these strings, and a later resize could move them.
  names_.resize(tree_.Nodes().size());
  descriptions_.resize(tree_.Nodes().size());
  // Kept referenced for the process: the overrides stay in the class.
  auto* util = static_cast<AtkUtilClass*>(atk_.g_type_class_ref(atk_.atk_util_get_type()));
  // The overrides must be in place before Join, because the adaptor asks ATK for the root object
  // while it starts.
  util->get_root = Glue::Root;
  util->get_toolkit_name = Glue::ToolkitName;
  util->get_toolkit_version = Glue::ToolkitVersion;
  util->add_key_event_listener = Glue::AddKeyListener;
  util->remove_key_event_listener = Glue::RemoveKeyListener;
  // The null context is GLib's default one, the same that g_idle_add and g_timeout_add attach to;
  // a loop on another context would not run those callbacks.
  loop_ = atk_.g_main_loop_new(nullptr, FALSE);
  return Join(error);
}

void Bridge::MakeObjects() {
  // On a second join the old root is still set; it must not be reachable while its object is
  // released.
  if (!objects_.empty() && root_object == objects_[AccessibleTree::kRoot]) root_object = nullptr;
  for (AtkObject* o : objects_) atk_.g_object_unref(o);
  objects_.clear();
  const auto& nodes = tree_.Nodes();
  // The order matters: objects_[i] has to be the object of node i, as Parent, RefChild and Emit
  // index it that way.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const GType type = atk_.g_type_from_name(TypeOf(nodes[i].role).type_name);
    auto* o = static_cast<Object*>(atk_.g_object_new(type, nullptr));
    o->bridge = this;
    o->node = static_cast<int>(i);
    objects_.push_back(&o->atk);
  }
  // Set before the adaptor starts, since it begins from this object.
  root_object = objects_[AccessibleTree::kRoot];
}

bool Bridge::Join(std::string& error) {
  // New objects for each bus joined: the bridge marks the objects it has
  // given a path and never forgets the mark, so objects shown on an earlier
  // bus would be named by paths the new one does not know.
  MakeObjects();
  {
    // Listening starts before the adaptor does. A change made while it starts is queued by Push
    // and not lost, and with sending_ still false no flush is scheduled for it.
    const auto lock = application_.ModelLock();
    application_.MainForm()->SetChangeListener(this);
  }
  // Any result but 0 is a failure; the listener is then taken off again, so the form does not keep
  // a pointer to a bridge that is not running.
  if (atk_.atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    const auto lock = application_.ModelLock();
    application_.MainForm()->SetChangeListener(nullptr);
    error = "the AT-SPI bridge did not start";
    return false;
  }
  bridge_up_ = true;
  // Keys are opened only now, when the adaptor is up and the loop is about to run and answer them.
  OpenKeys(true);
  {
    const std::lock_guard lock(notices_mutex_);
    sending_ = true;
    // Sends what was queued during the start. A nonzero flush_source_ means that a flush is
    // already pending, and one is enough for the whole queue.
    if (!notices_.empty() && flush_source_ == 0)
      flush_source_ = atk_.g_idle_add(FlushNotices, this);
  }
  // Starts again from 0, so each bus joined gets both announcements.
  announcements_ = 0;
  announce_source_ = atk_.g_timeout_add(kAnnounceDelaysMs[0], Announce, this);
  return true;
}

// A window that was active before the bridge came is announced, with its
// focus: the reader heard no activation from it, and takes it for the
// window it is in only on one.  Not at once: the registry learns of the
// application by a call the bridge answers on its own time, and an event
// sent before then is lost (an activation too), while the bridge tells
// nobody when it is done; so once more later.  A reader takes the same
// window's activation and the same focus again as nothing new.
int Bridge::Announce(void* instance) {
  auto& b = *static_cast<Bridge*>(instance);
  // This source ends with the FALSE returned below; its id is forgotten so that Run does not
  // remove it a second time.
  b.announce_source_ = 0;
  // The first call makes the count 1 and sets the 2000 ms timer; the second makes it 2 and sets
  // none. The announcements thus come about 500 and 2500 ms after joining.
  if (++b.announcements_ < kAnnounceDelaysMs.size()) {
    b.announce_source_ = b.atk_.g_timeout_add(kAnnounceDelaysMs[b.announcements_], Announce, &b);
  }
  bool active = false;
  int focus = -1;
  {
    // One lock for both values, so the focus belongs to the same moment as the activation.
    const auto lock = b.application_.ModelLock();
    active = b.application_.MainForm()->Active();
    focus = b.tree_.FocusNode();
  }
  if (!active) return FALSE;  // its activation, when it comes, is heard
  // Notices go out in the order they are pushed: the reader learns of the active window first and
  // then of the focus inside it.
  b.Push({.kind = Notice::Kind::State,
          .node = AccessibleTree::kFrame,
          .state = ATK_STATE_ACTIVE,
          .value = true});
  b.Push({.kind = Notice::Kind::Window, .node = AccessibleTree::kFrame, .value = true});
  if (focus >= 0) {
    b.Push({.kind = Notice::Kind::State, .node = focus, .state = ATK_STATE_FOCUSED, .value = true});
  }
  return FALSE;
}

void Bridge::OpenKeys(bool open) {
  {
    const std::lock_guard lock(keys_mutex_);
    // Closing also ends the waits in KeyHeard: the flag is set first and the waiters are woken
    // next, so a key is not held for the full timeout when the loop has stopped.
    keys_open_ = open;
  }
  keys_answered_.notify_all();
  // Done with keys_mutex_ released, because KeyHeard takes that mutex when the application calls
  // it.
  application_.SetKeySnooper(open ? this : nullptr);
}

bool Bridge::KeyHeard(const InputEvent& key) {
  const DesktopKey& k = key.desktop_key;
  if (k.keysym == 0) return false;  // nothing a reader could match its commands against
  // Shared by this wait and the queue. If the wait times out, DeliverKeys still holds a live
  // object, and the last of the two frees it.
  auto call = std::make_shared<KeyCall>();
  call->text = k.text;
  call->event.type =
      key.kind == InputEvent::Kind::KeyUp ? ATK_KEY_EVENT_RELEASE : ATK_KEY_EVENT_PRESS;
  call->event.state = k.state;
  call->event.keyval = k.keysym;
  call->event.keycode = static_cast<guint16>(k.code);
  call->event.timestamp = k.time;
  {
    const std::lock_guard lock(keys_mutex_);
    // Without a listener the key goes straight on to the window, with no trip through the loop and
    // no wait.
    if (!keys_open_ || key_listeners_.empty()) return false;
    keys_due_.push_back(call);
  }
  // GLib allows this from any thread, and it wakes the loop. Each key adds its own idle call; if
  // an earlier one has already taken this key, the later one finds the queue empty and does
  // nothing.
  atk_.g_idle_add(DeliverKeys, this);
  std::unique_lock lock(keys_mutex_);
  // The condition is tested before sleeping, so an answer that came before this line is not
  // missed.
  keys_answered_.wait_for(lock, kKeyTimeout, [&] { return call->done || !keys_open_; });
  // After a timeout or a closing `done` is still false, and the window handles the key itself.
  return call->done && call->consumed;
}

int Bridge::DeliverKeys(void* instance) {
  auto& b = *static_cast<Bridge*>(instance);
  std::vector<std::shared_ptr<KeyCall>> due;
  std::vector<KeyListener> listeners;
  {
    const std::lock_guard lock(b.keys_mutex_);
    // The swap empties the queue in one step and keeps the keys in the order they were typed.
    due.swap(b.keys_due_);
    // A copy, so that the listeners run without the mutex: one that adds or removes a listener
    // takes the same mutex and would otherwise block itself.
    listeners = b.key_listeners_;
  }
  for (const auto& call : due) {
    // In the loop below the call stands to the left of ||, so a listener is still called when an
    // earlier one has consumed the key.
    bool consumed = false;
    call->event.string = call->text.data();
    call->event.length = static_cast<gint>(call->text.size());
    // Every listener hears the key, as ATK's own dispatch does.
    for (const KeyListener& l : listeners)
      consumed = l.function(&call->event, l.data) != 0 || consumed;
    // The answer and its flag are set under one lock, so KeyHeard cannot see `done` without the
    // right `consumed`.
    const std::lock_guard lock(b.keys_mutex_);
    call->consumed = consumed;
    call->done = true;
  }
  // All waiters share one condition variable and each checks its own call, so every one has to be
  // woken.
  b.keys_answered_.notify_all();
  return FALSE;
}

bool Bridge::Run(int watch_fd, std::function<bool()> gone) {
  gone_ = std::move(gone);
  // Asked once before the loop: the bus may have gone since the join, and then the loop is not
  // entered at all.
  bus_gone_ = gone_();
  unsigned watch = 0;
  if (!bus_gone_) {
    // Without a descriptor there is nothing to watch, and only Quit ends the loop.
    if (watch_fd >= 0) {
      watch = atk_.g_unix_fd_add(watch_fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                 Glue::Watch, this);
    }
    atk_.g_main_loop_run(loop_);
    // If Watch ended the loop, its FALSE has already removed the source. Only after a Quit is it
    // still there, and it must go before gone_ is cleared.
    if (!bus_gone_ && watch != 0) atk_.g_source_remove(watch);
  }
  gone_ = nullptr;
  // First of the steps down, because the loop no longer runs: a UI thread waiting in KeyHeard is
  // let go, and new keys are not queued.
  OpenKeys(false);
  if (announce_source_ != 0) atk_.g_source_remove(announce_source_);
  announce_source_ = 0;
  {
    const auto lock = application_.ModelLock();
    // Unhooked before the queue is emptied, so that changes in the window do not fill it again.
    application_.MainForm()->SetChangeListener(nullptr);
  }
  {
    const std::lock_guard lock(notices_mutex_);
    if (flush_source_ != 0) atk_.g_source_remove(flush_source_);
    flush_source_ = 0;
    // What is left was meant for the bus being left. The next Join makes new objects and announces
    // the window afresh.
    notices_.clear();
    sending_ = false;
  }
  // The adaptor is shut down last, when no timer or flush of the bridge can emit through it any
  // more; the flag keeps this to once for each successful join.
  if (bridge_up_) atk_.atk_bridge_adaptor_cleanup();
  bridge_up_ = false;
  // True asks the caller to wait for the next bus and Join again; false means that Quit ended the
  // loop.
  return bus_gone_;
}

void Bridge::Quit() {
  // Only schedules the quit, so another thread may call it. A Quit that comes just before Run is
  // not lost either: the idle call waits until the loop runs, whereas g_main_loop_quit on a loop
  // not yet running would have no effect.
  if (loop_ != nullptr) atk_.g_idle_add(Glue::QuitLoop, this);
}

void Bridge::Push(Notice notice) {
  const std::lock_guard lock(notices_mutex_);
  // A name or description is read when its notice goes out: one notice
  // tells every change before it.
  if (notice.kind == Notice::Kind::Name || notice.kind == Notice::Kind::Description) {
    // Text, state and window notices carry their own values and are not merged: on followed by off
    // stays two notices.
    for (const Notice& due : notices_) {
      if (due.kind == notice.kind && due.node == notice.node) return;
    }
  }
  notices_.push_back(std::move(notice));
  // While sending_ is false the notice just waits for Join. Otherwise the first one schedules a
  // flush and those after it share it.
  if (sending_ && flush_source_ == 0) flush_source_ = atk_.g_idle_add(FlushNotices, this);
}

int Bridge::FlushNotices(void* instance) {
  auto& b = *static_cast<Bridge*>(instance);
  std::vector<Notice> due;
  {
    const std::lock_guard lock(b.notices_mutex_);
    due.swap(b.notices_);
    // Cleared under the same lock as the swap, so a notice pushed during the sending below
    // schedules a new flush instead of relying on this one.
    b.flush_source_ = 0;
  }
  // Sent with the mutex released: a handler may call back into Glue and take the model lock, which
  // could deadlock with a thread that holds that lock and waits in Push.
  for (const Notice& n : due) b.Emit(n);
  return FALSE;
}

void Bridge::Emit(const Notice& n) {
  AtkObject* o = objects_[static_cast<std::size_t>(n.node)];
  // ATK's text signals count characters, so the byte size of the string would be wrong for
  // Cyrillic captions.
  const auto length = [&](const std::string& s) {
    return static_cast<gint>(atk_.g_utf8_strlen(s.c_str(), -1));
  };
  switch (n.kind) {
    // The whole caption is replaced, the old one removed before the new one is inserted. "Off" to
    // "On" sends a removal at 0 of 3 characters and an insertion at 0 of 2; an empty side sends
    // nothing.
    case Notice::Kind::Text:
      // The program, not the user, rewrote it.
      if (!n.before.empty()) {
        atk_.g_signal_emit_by_name(o, "text-remove::system", 0, length(n.before), n.before.c_str());
      }
      if (!n.after.empty()) {
        atk_.g_signal_emit_by_name(o, "text-insert::system", 0, length(n.after), n.after.c_str());
      }
      break;
    case Notice::Kind::Name:
      // Carries no text: whoever handles it asks the object, and Name gives the value of that
      // moment.
      atk_.g_object_notify(reinterpret_cast<GObject*>(o), "accessible-name");
      break;
    case Notice::Kind::Description:
      atk_.g_object_notify(reinterpret_cast<GObject*>(o), "accessible-description");
      break;
    case Notice::Kind::State:
      atk_.atk_object_notify_state_change(o, n.state, n.value ? TRUE : FALSE);
      break;
    case Notice::Kind::Window:
      atk_.g_signal_emit_by_name(o, n.value ? "activate" : "deactivate");
      break;
  }
}

// Like the two listener methods below, this takes no ModelLock itself, while Glue's readers do. A
// component without a node in the tree is passed over.
void Bridge::CaptionChanged(const TComponent& component, const std::string& before) {
  const int node = tree_.Find(component);
  if (node < 0) return;
  const AccessibleNode& n = tree_.Node(node);
  if (n.role == AccessibleRole::ToggleButton || n.role == AccessibleRole::Label) {
    // The old caption has to come from the caller, because the tree already gives the new one.
    Push({.kind = Notice::Kind::Text, .node = node, .before = before, .after = tree_.Text(node)});
  }
  // A node with a fixed name that leaves the caption out keeps its name, so no notice is due.
  if (n.name.empty() || n.name_with_caption) Push({.kind = Notice::Kind::Name, .node = node});
  // Other nodes can take their description from this component; each of them is told to be read
  // again.
  for (const int reader : tree_.Readers(component)) {
    Push({.kind = Notice::Kind::Description, .node = reader});
  }
}

void Bridge::FocusChanged(const TComponent& component) {
  const int node = tree_.Find(component);
  if (node < 0) return;
  // The value is read from the tree, so the same method serves a component that gains the focus
  // and one that loses it.
  const AccessibleStates states = tree_.States(node);
  // In menus the selection moves with the focus, and it is reported first.
  if (tree_.Node(node).role == AccessibleRole::Menu ||
      tree_.Node(node).role == AccessibleRole::MenuItem) {
    Push({.kind = Notice::Kind::State,
          .node = node,
          .state = ATK_STATE_SELECTED,
          .value = states.selected});
  }
  Push({.kind = Notice::Kind::State,
        .node = node,
        .state = ATK_STATE_FOCUSED,
        .value = states.focused});
}

void Bridge::StateChanged(const TComponent& component) {
  const int node = tree_.Find(component);
  if (node < 0) return;
  const AccessibleNode& n = tree_.Node(node);
  const AccessibleStates states = tree_.States(node);
  switch (n.role) {
    case AccessibleRole::ToggleButton:
      Push({.kind = Notice::Kind::State,
            .node = node,
            .state = ATK_STATE_CHECKED,
            .value = states.checked});
      break;
    case AccessibleRole::Menu:
      Push({.kind = Notice::Kind::State,
            .node = node,
            .state = ATK_STATE_EXPANDED,
            .value = states.expanded});
      // Opening or closing a menu shows or hides its items, which get no call of their own here. A
      // menu with three items gives seven notices: one for expanded and two for each item.
      for (const int child : n.children) {
        for (const AtkStateType s : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
          Push({.kind = Notice::Kind::State,
                .node = child,
                .state = s,
                .value = tree_.States(child).showing});
        }
      }
      break;
    // The frame reports both the state and the window event, the same pair and order as in
    // Announce.
    case AccessibleRole::Frame:
      Push({.kind = Notice::Kind::State,
            .node = node,
            .state = ATK_STATE_ACTIVE,
            .value = states.active});
      Push({.kind = Notice::Kind::Window, .node = node, .value = states.active});
      break;
    default:
      break;
  }
}

}  // namespace ui::atspi
