// The application object: owns the back end, the fonts and the main form,
// opens the window and runs the message loop until the main form closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/font_engine.h"
#include "ui/form.h"

namespace ui {

class TApplication {
 public:
  explicit TApplication(std::unique_ptr<Backend> backend);
  ~TApplication();

  void Initialize() {}
  std::string Title;
  std::string WmClass = "lab8";
  Bitmap Icon;

  template <class F>
  F& CreateForm() {
    auto form = std::make_unique<F>(*this);
    F& ref = *form;
    // The first form created is the main one; the application owns them all.
    if (main_form_ == nullptr) main_form_ = form.get();
    forms_.push_back(std::move(form));
    return ref;
  }
  TForm* MainForm() const { return main_form_; }

  // The window the desktop is asked for to show a form.
  WindowSpec SpecFor(const TForm& form) const;
  // Opens the window for `spec` before its form exists, so the desktop maps
  // it while the start's other work goes on.  A failure is kept and
  // reported by Show; Show uses the window if the main form asks for the
  // same one.
  void OpenAhead(const WindowSpec& spec);
  // Opens the main form's window (unless opened ahead) and presents its
  // first frame.
  bool Show(std::string& error);
  // Shows the window, then handles events until the main form closes or
  // the back end has no more.  Returns the process's exit status.
  int Run();
  // Handles one event, then paints and presents whatever it invalidated.
  void Dispatch(const InputEvent& event);

  FontEngine& Fonts() { return fonts_; }
  Backend& Back() { return *backend_; }

 private:
  void Repaint();
  // A canvas on the back end's own pixels where it offers them; everything
  // is to be painted on it.
  void MakeCanvas(int width, int height, double scale);

  std::unique_ptr<Backend> backend_;
  FontEngine fonts_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  // The window opened ahead, or the error that kept it from opening.
  bool opened_ahead_ = false;
  WindowSpec ahead_spec_;
  std::string ahead_error_;
};

}  // namespace ui
