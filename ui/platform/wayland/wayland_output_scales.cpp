#include "ui/platform/wayland/wayland_output_scales.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace ui::wayland {
namespace {

OutputScales& Owner(void* data) {
  return *static_cast<OutputScales*>(data);
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  if (std::strcmp(interface, wl_output_interface.name) == 0) {
    Owner(data).Add(registry, name, version);
  }
}

void OnGlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
  Owner(data).Remove(name);
}

const wl_registry_listener kRegistryListener = {.global = OnGlobal,
                                                .global_remove = OnGlobalRemove};

void OnGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void OnMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
// `data` is null once the output is let go.
void OnDone(void* data, wl_output* /*output*/) {
  auto* output = static_cast<OutputScales::Output*>(data);
  if (output != nullptr) output->owner->Described(*output);
}
void OnScale(void* data, wl_output* /*output*/, std::int32_t factor) {
  auto* output = static_cast<OutputScales::Output*>(data);
  if (output != nullptr) output->next_scale = factor;
}

const wl_output_listener kOutputListener = {
    .geometry = OnGeometry, .mode = OnMode, .done = OnDone, .scale = OnScale};

void OnSynced(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/) {
  Owner(data).SdlCaughtUp();
}

const wl_callback_listener kSyncListener = {.done = OnSynced};

}  // namespace

void OutputScales::Watch(SDL_Window* window) {
  Stop();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  window_ = window;
  display_ = info.info.wl.display;
  // On SDL's queue: its events are read and handed out as SDL waits.
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
}

void OutputScales::Stop() {
  for (const auto& output : outputs_) LetGo(*output);
  outputs_.clear();
  if (sync_ != nullptr) wl_callback_destroy(sync_);
  sync_ = nullptr;
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  registry_ = nullptr;
  window_ = nullptr;
  display_ = nullptr;
}

void OutputScales::LetGo(Output& output) {
  // Never destroyed: events still on their way that name a destroyed
  // output reach SDL's and libdecor's surface listeners with a null
  // output, which they read without a check (the program crashed as its
  // window closed).  Kept, deaf, to the end of the process: a few dozen
  // bytes each, once per window and per output unplugged.
  wl_output_set_user_data(output.output, nullptr);
}

void OutputScales::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  if (version < 2) return;  // no scale before version 2
  auto output = std::make_unique<Output>();
  output->owner = this;
  output->name = name;
  output->output =
      static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
  if (output->output == nullptr) return;
  wl_output_add_listener(output->output, &kOutputListener, output.get());
  outputs_.push_back(std::move(output));
}

void OutputScales::Remove(std::uint32_t name) {
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                 [name](const auto& output) { return output->name == name; });
  if (gone == outputs_.end()) return;
  LetGo(**gone);
  outputs_.erase(gone);
}

void OutputScales::Described(Output& output) {
  const bool changed = output.described && output.next_scale != output.scale;
  output.scale = output.next_scale;
  output.described = true;
  // SDL's own binding of the output hears the change too, but maybe after
  // this one: a round trip on the same queue lets it read it first.
  if (!changed || sync_ != nullptr) return;
  sync_ = wl_display_sync(display_);
  wl_callback_add_listener(sync_, &kSyncListener, this);
}

void OutputScales::SdlCaughtUp() {
  wl_callback_destroy(sync_);
  sync_ = nullptr;
  EnterAgain();
}

void OutputScales::EnterAgain() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_ == nullptr || !SDL_GetWindowWMInfo(window_, &info)) return;
  wl_surface* surface = info.info.wl.surface;
  // SDL's display modes carry its own binding of their output.
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (surface == nullptr || display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return;
  auto* output = static_cast<wl_output*>(mode.driverdata);
  const auto* listener = static_cast<const wl_surface_listener*>(
      wl_proxy_get_listener(reinterpret_cast<wl_proxy*>(surface)));
  void* window_data = wl_proxy_get_user_data(reinterpret_cast<wl_proxy*>(surface));
  if (output == nullptr || listener == nullptr || listener->enter == nullptr ||
      listener->leave == nullptr) {
    return;
  }
  // Left and entered again: the same outputs as before, SDL's scale worked
  // out anew from what it has read of them.
  listener->leave(window_data, surface, output);
  listener->enter(window_data, surface, output);
}

}  // namespace ui::wayland
