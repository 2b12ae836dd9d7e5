// The application object: owns the back end, the fonts and the main form,
// opens the window and runs the message loop until the main form closes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/fonts/font_engine.h"
#include "ui/form.h"
#include "ui/program_name.h"

namespace ui {

// Sees every key before the window acts on it, as a screen reader's bridge
// must: true keeps the key from the window (the reader used it).
class KeySnooper {
 public:
  virtual ~KeySnooper() = default;
  // On the UI thread, without the model lock.
  virtual bool KeyHeard(const InputEvent& key) = 0;
};

class TApplication {
 public:
  explicit TApplication(std::unique_ptr<Backend> backend);
  ~TApplication();

  void Initialize() {}
  std::string Title;
  // The program's class for the desktop: its name unless said otherwise.
  std::string WmClass = ProgramName();
  // The name of the program's launcher (its .desktop file without the
  // suffix), by which a dock finds the launcher's icon; empty: the class.
  std::string AppId;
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

  // The window the desktop is asked for to show a form.
  WindowSpec SpecFor(const TForm& form) const;
  // Opens the window for `spec` before its form exists, so the desktop maps
  // it while the start's other work goes on.  A failure is kept and
  // reported by Show; Show uses the window if the main form asks for the
  // same one.  `scale_known` gets the window's scale as soon as it is fixed.
  void OpenAhead(const WindowSpec& spec, std::function<void(double)> scale_known = {});
  // Whatever the start found it cannot go on without (no font at all):
  // Show then refuses with it rather than show the window.
  void RefuseToShow(std::string reason) { refusal_ = std::move(reason); }
  // Opens the main form's window (unless opened ahead) and presents its
  // first frame.
  bool Show(std::string& error);
  bool Shown() const { return canvas_ != nullptr; }
  // Shows the window unless it is shown, then handles events until the
  // main form closes or the back end has no more, and takes the window
  // down.  Returns the process's exit status.
  int Run();
  // Handles one event, then paints and presents whatever it invalidated.
  // An Invoke becomes a left press and release at each point of the
  // target's click path, each dispatched as the mouse's own.
  void Dispatch(const InputEvent& event);

  // From any other thread: hands an event to the UI thread, which
  // dispatches it as it dispatches input.  Post returns at once; Send waits
  // until the event has been handled, the loop has ended, or `timeout` has
  // passed, and says whether it was handled (never Send from the UI
  // thread: it would wait for itself).
  bool Post(const InputEvent& event);
  bool Send(InputEvent event, std::chrono::milliseconds timeout);

  // From any thread: the one snooper, or nullptr.  Returns once no key is
  // being handed to the snooper it replaces.
  void SetKeySnooper(KeySnooper* snooper) {
    const std::lock_guard lock(snooper_mutex_);
    snooper_ = snooper;
  }

  // Held by the UI thread while it handles an event; another thread holds
  // it to read the main form's controls.
  std::unique_lock<std::mutex> ModelLock() { return std::unique_lock(model_mutex_); }

  FontEngine& Fonts() { return fonts_; }
  Backend& Back() { return *backend_; }
  // Device pixels per design pixel, once shown; read from another thread
  // under ModelLock().
  double Scale() const { return canvas_ ? canvas_->Scale() : 1.0; }

 private:
  // Paints what is invalid and presents it; `whole` presents the whole
  // canvas besides, for a window whose shown contents were lost.
  void Repaint(bool whole = false);
  // A canvas on the back end's own pixels where it offers them; everything
  // is to be painted on it.
  void MakeCanvas(int width, int height, double scale);
  void Invoke(const TComponent& target);
  // The loop is over: sends still waiting are let go, the window goes.
  void End();
  void MarkHandled(unsigned long serial);
  void EndSends();

  std::unique_ptr<Backend> backend_;
  FontEngine fonts_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  // The back end's pixels the canvas draws into, if any.
  WindowPixels canvas_pixels_;
  // The window opened ahead, or the error that kept it from opening.
  bool opened_ahead_ = false;
  WindowSpec ahead_spec_;
  std::string ahead_error_;
  std::string refusal_;

  std::mutex model_mutex_;
  std::mutex snooper_mutex_;  // held while a key is with the snooper
  KeySnooper* snooper_ = nullptr;
  // Events sent from other threads: the last serial handed out and the
  // last one handled.
  std::mutex send_mutex_;
  std::condition_variable handled_;
  unsigned long sent_serial_ = 0;
  unsigned long handled_serial_ = 0;
  bool loop_ended_ = false;
};

}  // namespace ui
