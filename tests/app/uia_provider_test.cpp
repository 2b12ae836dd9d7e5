// The lab window's UI Automation providers, called in the process as UI
// Automation's core calls them on Windows (Wine's client side cannot ask
// for a pattern): each role offers its patterns and no other, their
// states are the controls', and their actions go the mouse's path, so the
// screen shows them.  From the UI thread, as a raised event's call-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/accessible_items.h"
#include "sheet/worksheet_rows.h"
#include "tests/support/lab_window.h"
// clang-format off
#include "ui/accessibility/uia/uia_bridge.h"
#include "ui/accessibility/uia/uia_provider.h"
// clang-format on

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;
namespace uia = ui::uia;

constexpr PROPERTYID kName = 30005;

std::string Utf8(BSTR text) {
  std::string out;
  for (const wchar_t* c = text; c != nullptr && *c != 0; ++c) {
    if (*c < 0x80)
      out += static_cast<char>(*c);
    else
      out += '?';  // the checks below read ASCII names only
  }
  return out;
}

// Holds a lab window, the bridge over its accessible tree, and the provider references the tests
// have taken. Tests may keep plain pointers from Provider and As for their whole body, because
// nothing in held_ is released before teardown.
class UiaProviders : public ::testing::Test {
 protected:
  UiaProviders()
      : bridge_(w_.App(), ui::AccessibleTree(w_.App(), app::AccessibleItems(w_.Form()))) {}
  // The destructor's body runs before the members are destroyed, so the providers are released
  // while the bridge and the window they came from still exist.
  ~UiaProviders() override {
    for (uia::UiaProvider* p : held_) p->Release();
  }

  int Node(const ui::TComponent* component) const { return bridge_.Tree().Find(*component); }
  int Table() { return Node(w_.Form().Image1); }
  // Each call takes a reference from ProviderOf and records it, even for a node asked for before,
  // so every entry in held_ is matched by exactly one Release. The caller borrows the pointer and
  // must not release it.
  uia::UiaProvider* Provider(int node) {
    held_.push_back(bridge_.ProviderOf(node));
    return held_.back();
  }
  // Asks the node's provider for an interface and gives null when it is not offered.
  // QueryInterface adds a reference, which is dropped at once so that callers have nothing to
  // release; the one in held_ keeps the object alive.
  template <class Pattern>
  Pattern* As(int node, const IID& iid) {
    void* pattern = nullptr;
    if (FAILED(Provider(node)->QueryInterface(iid, &pattern))) return nullptr;
    // The provider holds the node's reference already.
    static_cast<IUnknown*>(pattern)->Release();
    return static_cast<Pattern*>(pattern);
  }
  std::string Name(IRawElementProviderSimple* p) {
    VARIANT v;
    p->GetPropertyValue(kName, &v);
    std::string name = v.vt == VT_BSTR ? Utf8(v.bstrVal) : "<none>";
    VariantClear(&v);
    return name;
  }
  // Handles what the actions posted, as the message loop does.
  void Pump() {
    // An action only posts its input, so a test has to pump before it can see the effect. The loop
    // ends when WaitEvent returns false.
    ui::InputEvent e;
    while (w_.Screen().WaitEvent(e)) w_.App().Dispatch(e);
  }

  // Members are constructed in this order, and bridge_ is built from w_'s application and form, so
  // w_ must stay first.
  LabWindow w_;
  uia::Bridge bridge_;
  std::vector<uia::UiaProvider*> held_;
};

TEST_F(UiaProviders, EachRoleOffersItsPatternsAndNoOther) {
  app::TForm1& f = w_.Form();
  const int cell = bridge_.Tree().Cell(Table(), 0, 0);
  // A text of the sheet, which shows no level.
  int text = -1;
  // Takes the first label whose name does not carry its caption. If there is none, text stays -1
  // and the ASSERT_GE below reports it under its row's name.
  const auto& nodes = bridge_.Tree().Nodes();
  for (std::size_t i = 0; i < nodes.size() && text < 0; ++i) {
    if (nodes[i].role == ui::AccessibleRole::Label && !nodes[i].name_with_caption) {
      text = static_cast<int>(i);
    }
  }
  // The patterns listed are the complete set for that node: each one in the list below is asked
  // for, and those not named here must be refused. An empty list means the node offers none of
  // them.
  const struct {
    const char* what;
    int node;
    std::vector<PATTERNID> patterns;
  } cases[] = {
      {"D", Node(f.J), {uia::kTogglePattern}},
      {"R", Node(f.K), {uia::kTogglePattern}},
      {"Q1", Node(f.Q1), {uia::kValuePattern}},
      {"Файл", Node(f.N1), {uia::kExpandCollapsePattern}},
      {"Выход", Node(f.N2), {uia::kInvokePattern}},
      {"the worksheet", Table(), {uia::kGridPattern, uia::kTablePattern}},
      {"a cell", cell, {uia::kGridItemPattern, uia::kTableItemPattern}},
      {"the emblem", Node(f.Image2), {}},
      {"a text of the sheet", text, {}},
      {"the frame", ui::AccessibleTree::kFrame, {}},
  };
  const PATTERNID all[] = {
      uia::kInvokePattern,   uia::kValuePattern, uia::kExpandCollapsePattern, uia::kGridPattern,
      uia::kGridItemPattern, uia::kTablePattern, uia::kTableItemPattern,      uia::kTogglePattern};
  for (const auto& c : cases) {
    ASSERT_GE(c.node, 0) << c.what;
    for (const PATTERNID pattern : all) {
      IUnknown* provider = nullptr;
      // The call succeeds whether or not the pattern is offered, so the answer lies in the
      // pointer: null means not offered. A non-null one carries a reference, released below.
      ASSERT_EQ(Provider(c.node)->GetPatternProvider(pattern, &provider), S_OK);
      const bool wanted =
          std::find(c.patterns.begin(), c.patterns.end(), pattern) != c.patterns.end();
      EXPECT_EQ(provider != nullptr, wanted) << c.what << " pattern " << pattern;
      if (provider != nullptr) provider->Release();
    }
  }
  // The interfaces answer as the patterns do.
  EXPECT_NE(As<uia::IToggleProvider>(Node(f.J), uia::kIidToggleProvider), nullptr);
  EXPECT_EQ(As<uia::IToggleProvider>(Node(f.Q1), uia::kIidToggleProvider), nullptr);
  EXPECT_EQ(As<uia::IInvokeProvider>(Node(f.N1), uia::kIidInvokeProvider), nullptr);
}

TEST_F(UiaProviders, ToggleIsTheButtonsClickAndTheValuesFollowTheScreen) {
  app::TForm1& f = w_.Form();
  auto* d = As<uia::IToggleProvider>(Node(f.J), uia::kIidToggleProvider);
  auto* c = As<uia::IToggleProvider>(Node(f.SpeedButton1), uia::kIidToggleProvider);
  auto* q1 = As<uia::IValueProvider>(Node(f.Q1), uia::kIidValueProvider);
  ASSERT_TRUE(d && c && q1);
  int state = -1;
  ASSERT_EQ(d->get_ToggleState(&state), S_OK);
  EXPECT_EQ(state, uia::kToggleOff);
  // Both toggles are posted before a single Pump, so their order matters: D has to be 1 when C
  // rises for the shift to put 1 into Q1.
  EXPECT_EQ(d->Toggle(), S_OK);
  EXPECT_EQ(c->Toggle(), S_OK);
  Pump();
  d->get_ToggleState(&state);
  EXPECT_EQ(state, uia::kToggleOn);
  EXPECT_TRUE(f.J->Down());
  // The shift, on the screen and in the value and name UIA tells.
  EXPECT_EQ(LevelAt(w_, w_.StageBox(1)), ShownLevel::One);
  BSTR value = nullptr;
  // q1 was obtained before the shift, so reading "1" through it shows that the provider follows
  // the control's present state. The BSTR belongs to the caller, hence the SysFreeString.
  ASSERT_EQ(q1->get_Value(&value), S_OK);
  EXPECT_EQ(Utf8(value), "1");
  SysFreeString(value);
  EXPECT_EQ(Name(Provider(Node(f.Q1))), "Q1 1");
  BOOL read_only = FALSE;
  q1->get_IsReadOnly(&read_only);
  EXPECT_TRUE(read_only);
  // Writing must be refused with a failure code, and the caption checked next must still be the 1
  // that was shifted in.
  EXPECT_TRUE(FAILED(q1->SetValue(L"0")));
  EXPECT_EQ(f.Q1->Caption(), "1");
}

TEST_F(UiaProviders, FileExpandsAndCollapsesItsPopupAndExitEndsTheProgram) {
  app::TForm1& f = w_.Form();
  auto* file = As<uia::IExpandCollapseProvider>(Node(f.N1), uia::kIidExpandCollapseProvider);
  ASSERT_NE(file, nullptr);
  // Starts at a value that is neither state expected below, so a call that left it unset could not
  // pass for an answer.
  int state = -1;
  EXPECT_EQ(file->Expand(), S_OK);
  Pump();
  file->get_ExpandCollapseState(&state);
  EXPECT_EQ(state, uia::kExpanded);
  EXPECT_TRUE(f.Bar()->PopupOpen());
  // Expanding what is open changes nothing; collapsing closes it.
  file->Expand();
  // A second mouse click on the title would fold the popup up, so this shows that Expand looks at
  // the present state and does not simply click again.
  Pump();
  EXPECT_TRUE(f.Bar()->PopupOpen());
  file->Collapse();
  Pump();
  file->get_ExpandCollapseState(&state);
  EXPECT_EQ(state, uia::kCollapsed);
  EXPECT_FALSE(f.Bar()->PopupOpen());
  auto* exit = As<uia::IInvokeProvider>(Node(f.N2), uia::kIidInvokeProvider);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->Invoke(), S_OK);
  // Run takes the place of Pump here: it handles what Invoke posted and returns 0 because the form
  // has closed, as it would in the program.
  EXPECT_EQ(w_.App().Run(), 0);
  EXPECT_TRUE(f.Closed());
}

TEST_F(UiaProviders, TheWorksheetIsAGridOfTheSheetsRowsWithTheColumnsHeaders) {
  auto* grid = As<uia::IGridProvider>(Table(), uia::kIidGridProvider);
  auto* table = As<uia::ITableProvider>(Table(), uia::kIidTableProvider);
  ASSERT_TRUE(grid && table);
  int rows = 0, columns = 0;
  grid->get_RowCount(&rows);
  grid->get_ColumnCount(&columns);
  EXPECT_EQ(rows, static_cast<int>(sheet::kWorksheetRows.size()));
  EXPECT_EQ(columns, sheet::kWorksheetColumns);
  SAFEARRAY* headers = nullptr;
  ASSERT_EQ(table->GetColumnHeaders(&headers), S_OK);
  for (LONG c = 0; c < columns; ++c) {
    IUnknown* header = nullptr;
    // SafeArrayGetElement adds a reference to the interface it copies out, and QueryInterface adds
    // another. Both are released in each round, apart from the array's own references, which
    // SafeArrayDestroy drops.
    ASSERT_EQ(SafeArrayGetElement(headers, &c, &header), S_OK);
    IRawElementProviderSimple* simple = nullptr;
    header->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple));
    EXPECT_EQ(Name(simple), sheet::kWorksheetHeader[c]);
    simple->Release();
    header->Release();
  }
  SafeArrayDestroy(headers);
  // Each row's D, C and R as the sheet prints them; each cell knows its
  // place, its grid and its column's header.
  for (int r = 0; r < rows; ++r) {
    const sheet::WorksheetRow& row = sheet::kWorksheetRows[static_cast<std::size_t>(r)];
    // The grid's first three columns are D, C and R in this order, so c indexes both this array
    // and the grid.
    const int levels[] = {row.d, row.c, row.r};
    for (int c = 0; c < 3; ++c) {
      IRawElementProviderSimple* item = nullptr;
      ASSERT_EQ(grid->GetItem(r, c, &item), S_OK);
      EXPECT_EQ(Name(item), std::to_string(levels[c])) << r << "," << c;
      uia::IGridItemProvider* at = nullptr;
      ASSERT_EQ(item->QueryInterface(uia::kIidGridItemProvider, reinterpret_cast<void**>(&at)),
                S_OK);
      int row_at = -1, column_at = -1;
      at->get_Row(&row_at);
      at->get_Column(&column_at);
      EXPECT_EQ(row_at, r);
      EXPECT_EQ(column_at, c);
      IRawElementProviderSimple* containing = nullptr;
      at->get_ContainingGrid(&containing);
      // Compares addresses, so the cell must hand out the same provider object the bridge gives
      // for the table, not merely an equal one.
      EXPECT_EQ(containing, static_cast<IRawElementProviderSimple*>(Provider(Table())));
      if (containing != nullptr) containing->Release();
      at->Release();
      item->Release();
    }
  }
  IRawElementProviderSimple* outside = nullptr;
  // Rows count from 0, so the row count itself is the first index past the end.
  EXPECT_EQ(grid->GetItem(rows, 0, &outside), E_INVALIDARG);
  // Columns 0 to 2 are D, C and R, so the stages begin at column 3 with Q1 and column 4 is Q2, the
  // header expected below.
  auto* cell =
      As<uia::ITableItemProvider>(bridge_.Tree().Cell(Table(), 3, 4), uia::kIidTableItemProvider);
  ASSERT_NE(cell, nullptr);
  SAFEARRAY* column_header = nullptr;
  ASSERT_EQ(cell->GetColumnHeaderItems(&column_header), S_OK);
  LONG first = 0;
  IUnknown* header = nullptr;
  ASSERT_EQ(SafeArrayGetElement(column_header, &first, &header), S_OK);
  IRawElementProviderSimple* simple = nullptr;
  header->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple));
  EXPECT_EQ(Name(simple), "Q2");
  simple->Release();
  header->Release();
  SafeArrayDestroy(column_header);
}

}  // namespace
