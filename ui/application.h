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
  // The user's scale for the window, 0 for the desktop's own; either is
  // capped to what fits the screen.
  double RequestedScale = 0;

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

  // Opens the main form's window and presents its first frame.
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
};

}  // namespace ui
