#include "config/app_context.h"

#include <pthread.h>

#include <cstring>
#include <memory>

#include "config/default_icon.h"
#include "config/main_window.h"
#include "library/texts.h"
#include "platform/updater.h"

namespace velmora {

namespace {

// The declared library window, with the product name as title.
WindowSpec main_window(const std::string& title) {
  WindowSpec spec = main_window_spec();
  spec.title = title;
  return spec;
}

}  // namespace

// The self-update's server and signing key are the updater's own constants,
// so the configuration and the service can never disagree.
UpdaterSettings builtin_updater_settings() {
  return UpdaterSettings{{std::string(kUpdateEndpoint)}, std::string(kUpdatePublicKey)};
}

UpdaterSettings AppContext::updater() const {
  UpdaterSettings settings;
  const Json* entry =
      plugin_settings.is_object() && plugin_settings.contains("updater") ? &plugin_settings.at("updater") : nullptr;
  if (!entry || !entry->is_object()) return settings;
  if (auto it = entry->find("endpoints"); it != entry->end() && it->is_array()) {
    for (const Json& url : *it)
      if (url.is_string()) settings.endpoints.push_back(url.get<std::string>());
  }
  if (auto it = entry->find("pubkey"); it != entry->end() && it->is_string()) settings.pubkey = it->get<std::string>();
  return settings;
}

AppContext build_context(const AssetTable* assets) {
  AppContext context;
  context.identity = AppIdentity{kProductName, kAppVersion, kAppIdentifier};
  context.main_window = main_window(context.identity.product_name);
  context.build = BuildSettings{
      "http://localhost:5180/",
      "../dist",
      {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}};

  const UpdaterSettings updater = builtin_updater_settings();
  Json endpoints = Json::array();
  for (const std::string& url : updater.endpoints) endpoints.push_back(url);
  context.plugin_settings = Json::object();
  context.plugin_settings["updater"] = Json::object();
  context.plugin_settings["updater"]["endpoints"] = std::move(endpoints);
  context.plugin_settings["updater"]["pubkey"] = updater.pubkey;

  context.default_icon = IconImage{kDefaultIconSize, kDefaultIconSize,
                                   std::vector<uint8_t>(kDefaultIconRgba.begin(), kDefaultIconRgba.end())};
  context.package = PackageDescription{"velmora", SemanticVersion{0, 3, 0, "", ""}, library::text::kProgramDescription,
                                       "The velmora authors"};
  context.grant = page_grant();
  context.assets = assets;
  return context;
}

namespace {

// The result slot shared by the builder thread and the waiting caller: the
// thread fills it and drops its reference; the caller reads it after join.
struct BuilderJob {
  const AssetTable* assets = nullptr;
  std::optional<AppContext> context;
};

void* builder_main(void* arg) {
  std::shared_ptr<BuilderJob> job(*static_cast<std::shared_ptr<BuilderJob>*>(arg));
  delete static_cast<std::shared_ptr<BuilderJob>*>(arg);
  pthread_setname_np(pthread_self(), kBuilderThreadName);
  job->context = build_context(job->assets);
  return nullptr;
}

}  // namespace

Result<AppContext> run_context_builder(const AssetTable* assets) {
  auto job = std::make_shared<BuilderJob>();
  job->assets = assets;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int err = pthread_attr_setstacksize(&attr, kBuilderThreadStack);
  pthread_t thread{};
  // The thread's share of the slot; released again when the thread never
  // starts.
  auto* share = new std::shared_ptr<BuilderJob>(job);
  if (err == 0) err = pthread_create(&thread, &attr, builder_main, share);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    delete share;
    return fail(std::string(kBuilderThreadFault) + ": " + std::strerror(err) + " (os error " + std::to_string(err) +
                ")");
  }
  pthread_join(thread, nullptr);
  return std::move(*job->context);
}

}  // namespace velmora
