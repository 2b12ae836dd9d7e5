#include "ui/application.h"

#include <algorithm>
#include <cmath>

#include "ui/refusal.h"

namespace ui {

TApplication::TApplication(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

TApplication::~TApplication() {
  // Controls refer to the fonts; let them go first.
  canvas_.reset();
  main_form_ = nullptr;
  forms_.clear();
}

WindowSpec TApplication::SpecFor(const TForm& form) const {
  WindowSpec spec;
  spec.title = form.Caption();
  spec.icon_name = Title;
  spec.wm_class = WmClass;
  spec.app_id = AppId;
  spec.position = form.Position();
  spec.size = form.SurfaceSize();
  spec.minimize_box = form.BorderIcons().biMinimize;
  spec.icon = Icon.width > 0 ? &Icon : nullptr;
  spec.scale = RequestedScale;
  return spec;
}

void TApplication::OpenAhead(const WindowSpec& spec, std::function<void(double)> scale_known) {
  ahead_spec_ = spec;
  backend_->OnScaleKnown = std::move(scale_known);
  opened_ahead_ = backend_->Open(spec, ahead_error_);
  backend_->OnScaleKnown = nullptr;
  if (!opened_ahead_ && ahead_error_.empty()) ahead_error_ = "cannot open a window";
}

bool TApplication::Show(std::string& error) {
  if (!ahead_error_.empty()) {
    error = ahead_error_;
    return false;
  }
  if (!refusal_.empty()) {
    error = refusal_;
    return false;
  }
  if (!main_form_) {
    error = "no main form";
    return false;
  }
  const WindowSpec spec = SpecFor(*main_form_);
  if (opened_ahead_) {
    // Not reached while the description and the form agree (tested).
    if (spec != ahead_spec_) {
      error = "the window opened ahead is not the main form's";
      return false;
    }
  } else if (!backend_->Open(spec, error)) {
    return false;
  }
  const double scale = backend_->Scale();
  MakeCanvas(static_cast<int>(std::lround(spec.size.cx * scale)),
             static_cast<int>(std::lround(spec.size.cy * scale)), scale);
  Repaint();
  return true;
}

void TApplication::MakeCanvas(int width, int height, double scale) {
  canvas_pixels_ = backend_->Framebuffer(width, height);
  auto canvas = canvas_pixels_.memory != nullptr
                    ? std::make_unique<Canvas>(fonts_, canvas_pixels_.memory, width, height, scale)
                    : std::make_unique<Canvas>(fonts_, width, height, scale);
  // The accessibility thread reads the scale under the model lock.
  const std::lock_guard lock(model_mutex_);
  canvas_ = std::move(canvas);
  main_form_->InvalidateAll();
}

void TApplication::Repaint(bool whole) {
  if (!canvas_ || !main_form_) return;
  // The window's pixels may have been made anew (and the old ones freed).
  if (backend_->Framebuffer(canvas_->Width(), canvas_->Height()) != canvas_pixels_) {
    MakeCanvas(canvas_->Width(), canvas_->Height(), canvas_->Scale());
  }
  if (!whole && !main_form_->HasInvalid()) return;
  std::vector<TRect> painted;
  if (main_form_->HasInvalid()) painted = main_form_->PaintInvalid(*canvas_);
  if (whole) painted = {TRect{0, 0, canvas_->Width(), canvas_->Height()}};
  backend_->Present(*canvas_, painted);
}

void TApplication::Dispatch(const InputEvent& event) {
  if (!main_form_ || !canvas_) return;
  if (event.kind == InputEvent::Kind::Invoke) {
    if (event.target != nullptr) Invoke(*event.target);
  } else if (event.kind == InputEvent::Kind::Rescaled) {
    // Everything painted again at the new scale: the glyphs and pictures
    // for it are made as the paint asks for them, as at start.
    const double scale = backend_->Scale();
    const TSize size = main_form_->SurfaceSize();
    MakeCanvas(static_cast<int>(std::lround(size.cx * scale)),
               static_cast<int>(std::lround(size.cy * scale)), scale);
    Repaint(/*whole=*/true);
  } else if (event.kind == InputEvent::Kind::Expose) {
    // The canvas still holds the whole frame: it is sent again as it is,
    // and painted anew only where it is out of date.
    Repaint(/*whole=*/true);
  } else {
    if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp) {
      const std::lock_guard lock(snooper_mutex_);
      if (snooper_ != nullptr && snooper_->KeyHeard(event)) {
        if (event.serial != 0) MarkHandled(event.serial);
        return;
      }
    }
    {
      const std::lock_guard lock(model_mutex_);
      main_form_->HandleEvent(event, canvas_->Scale());
    }
    Repaint();
  }
  if (event.serial != 0) MarkHandled(event.serial);
}

void TApplication::Invoke(const TComponent& target) {
  const double scale = canvas_->Scale();
  for (const TPoint p : main_form_->ClickPath(target)) {
    InputEvent mouse;
    const TPoint device = main_form_->DevicePoint(p, scale);
    mouse.x = device.x;
    mouse.y = device.y;
    mouse.kind = InputEvent::Kind::MouseDown;
    Dispatch(mouse);
    mouse.kind = InputEvent::Kind::MouseUp;
    Dispatch(mouse);
    if (main_form_->Closed()) return;
  }
}

bool TApplication::Post(const InputEvent& event) {
  return backend_->Post(event);
}

bool TApplication::Send(InputEvent event, std::chrono::milliseconds timeout) {
  std::unique_lock lock(send_mutex_);
  if (loop_ended_) return false;
  event.serial = ++sent_serial_;
  if (!backend_->Post(event)) return false;
  return handled_.wait_for(lock, timeout, [&] {
    return handled_serial_ >= event.serial || loop_ended_;
  }) && handled_serial_ >= event.serial;
}

void TApplication::MarkHandled(unsigned long serial) {
  {
    const std::lock_guard lock(send_mutex_);
    handled_serial_ = std::max(handled_serial_, serial);
  }
  handled_.notify_all();
}

void TApplication::EndSends() {
  {
    const std::lock_guard lock(send_mutex_);
    loop_ended_ = true;
  }
  handled_.notify_all();
}

int TApplication::Run() {
  std::string error;
  if (!Shown() && !Show(error)) {
    SayRefusal(error);
    return 1;
  }
  // Where the platform calls back (a page), each event comes as it
  // happens and the window goes once the form closes; that call does not
  // return.  Elsewhere the loop waits for each.
  const auto handle = [this](const InputEvent& event) {
    if (main_form_->Closed()) return;
    Dispatch(event);
    if (main_form_->Closed()) End();
  };
  if (backend_->HandEventsTo(handle)) return 0;
  InputEvent event;
  while (!main_form_->Closed() && backend_->WaitEvent(event)) Dispatch(event);
  End();
  return 0;
}

void TApplication::End() {
  EndSends();
  // Gone from the screen at once, whatever the program still waits for.
  backend_->CloseWindow();
}

}  // namespace ui
