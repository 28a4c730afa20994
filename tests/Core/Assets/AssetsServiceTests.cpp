// The assets service started by the core in its slot, against a local HTTP server:
// temporary and configured resources, textures and bundles, the cache's up-to-date rules,
// cancellation, refused configuration paths and corrupt sidecars.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Assets/AssetsService.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Assets/AssetsTestSupport.h"
#include "tests/Core/Web/LocalHttpServer.h"
#include "tests/Engine/ImageConversionTestImages.h"

namespace Velmarin::Testing {
namespace {

using Assets::AssetsRequestStatusCode;
using Assets::IAssetFileDownloadRequest;
using Assets::IAssetsService;
using Assets::IBundleRequest;
using Assets::ITextureRequest;
using ::Engine::LogType;

// Runs the assets service as the core starts it, through its public interface, against a local
// server and a temporary directory. SetUp puts the files on the server, a test may then seed the
// cache, and Start registers the configuration before it starts the core. Work that needs the
// network ends only while RunUntil runs frames, whereas cache hits and refusals are answered
// inside the call, so a check without RunUntil in front of it is also a check of timing. Results
// are compared with outside traces: the server's hit counts, the files on disk and the log.
class AssetsServiceTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // The sizes tell the files apart: a loaded width of 5 means sd or the creative, a width of 10
    // means hd.
    png = AsText(MakePng(5, 4));
    server_.Put("/icons/sd.png", png, "image/png");
    server_.Put("/icons/hd.png", AsText(MakePng(10, 8)), "image/png");
    server_.Put("/creative.png", png, "image/png");
    server_.Put("/bundles/intro", R"({"bundleName": "intro", "assets": ["Scene"]})", "application/octet-stream");
  }

  // A configuration with the server, icons (variants hd v2 and sd v1), the bundle intro and
  // a logo with a copy in the streaming assets.
  void UseStandardConfig(const std::string& extraResources = "") {
    // extraResources is pasted as raw text behind the third resource, so it has to begin with a
    // comma; left empty, the list has exactly three entries. The logo is named here but never put
    // on the server, so it can only come from the streaming assets.
    UseAssetsConfig(R"({"timeout": 5000, "temporaryResourcesRetention": 7, "serverConfig": {"url": ")" +
                    server_.Url("/") + R"("}, "resources": [
      {"identifier": "icons", "variants": [
        {"identifier": "hd", "requiredVersion": 2, "serverRelativePath": "/icons/hd.png"},
        {"identifier": "sd", "requiredVersion": 1, "serverRelativePath": "/icons/sd.png"}]},
      {"identifier": "intro", "defaultVariant": {"resourceName": "intro", "serverRelativePath": "bundles/intro"}},
      {"identifier": "logo", "defaultVariant": {"serverRelativePath": "/logo.jpg",
        "streamingAssetsPath": "Textures/logo.jpg", "versionInStreamingAssets": 2}})" +
                    extraResources + "]}");
  }

  // The configuration has to be registered before the core starts. To restart with the same one, a
  // test calls StartCore alone, since the registered text stays in place.
  std::shared_ptr<IAssetsService> Start(const std::string& extraResources = "") {
    UseStandardConfig(extraResources);
    return StartCore();
  }

  // Records the texture requests' ends.
  ITextureRequest::Handler Ended() {
    // Keeps raw pointers in the order in which the requests end, so a request that ended twice
    // would appear twice. A test must hold its requests until it has compared them.
    return [this](ITextureRequest& r) { ended.push_back(&r); };
  }

  std::string png;
  std::vector<ITextureRequest*> ended;
};

TEST_F(AssetsServiceTest, TheCoreStartsTheServiceInItsSlotWithItsNode) {
  auto assets = Start();
  ASSERT_TRUE(assets);
  EXPECT_EQ(Core::GetService<IAssetsService>(), assets);
  // The configuration node and the initialized flag are read from the concrete class, hence the
  // cast.
  auto service = std::dynamic_pointer_cast<Assets::AssetsService>(assets);
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->IsInitialized());
  ASSERT_TRUE(service->ConfigNode());
  EXPECT_EQ(service->ConfigNode()->timeout, 5000);
  EXPECT_EQ(service->ConfigNode()->resources.size(), 3u);
  // Index 1 is sd, as the variants keep the order of the configuration.
  EXPECT_EQ(service->ConfigNode()->resources[0].variants[1].requiredVersion, 1u);
  EXPECT_TRUE(service->GetDefaultVariants().empty());

  // The local pointer keeps the service alive past the core, so it can still be asked whether it
  // has let go of its node.
  Core::Deinitialize();
  EXPECT_FALSE(Core::Assets());
  EXPECT_FALSE(service->ConfigNode());
}

TEST_F(AssetsServiceTest, WithoutItsNodeTheServiceUsesTheDefaults) {
  ::Engine::Resources::RegisterText("Core/config", R"({"servicesFacade":{"initializeCoreAutomatically":false}})");
  // UseAssetsConfig would add a CoreAssets node, so the text is registered by hand and the cached
  // configuration has to be dropped by hand as well.
  Config::ConfigTools::ResetConfigCache();
  auto service = std::dynamic_pointer_cast<Assets::AssetsService>(StartCore());
  ASSERT_TRUE(service);
  EXPECT_EQ(service->ConfigNode()->timeout, 60000);
  EXPECT_EQ(service->ConfigNode()->temporaryResourcesRetention, 7);
  EXPECT_TRUE(service->ConfigNode()->resources.empty());
}

TEST_F(AssetsServiceTest, ABrokenNodeIsReportedAndTheServiceStillStarts) {
  // Three kinds of bad value, each falling back on its own: "soon" is not a number, so the timeout
  // becomes 60000; -3 is a number but out of range, so the retention becomes 7; 5 is not a list,
  // so there are no resources.
  UseAssetsConfig(R"({"timeout": "soon", "temporaryResourcesRetention": -3, "resources": 5})");
  auto service = std::dynamic_pointer_cast<Assets::AssetsService>(StartCore());
  ASSERT_TRUE(service);
  EXPECT_TRUE(Logged(LogType::Error, "Can't parse and match type for field: timeout with value 'soon'"));
  EXPECT_TRUE(Logged(LogType::Error, "Can't parse and match type for field: resources with value '5'"));
  EXPECT_EQ(service->ConfigNode()->timeout, 60000);
  EXPECT_EQ(service->ConfigNode()->temporaryResourcesRetention, 7);
  EXPECT_TRUE(Logged(LogType::Warning, "Invalid temporary resources retention -3 days in the configuration; using 7 days."));
  EXPECT_TRUE(service->ConfigNode()->resources.empty());
  // With an empty resource list the lookup of "icons" throws, although the service itself runs.
  EXPECT_THROW((void)service->IsResourceUpToDate("icons"), System::ArgumentException);
}

TEST_F(AssetsServiceTest, TemporaryResourcesAreDownloadedOnceAndRefreshedWhenStale) {
  auto assets = Start();
  const std::string url = server_.Url("/creative.png");
  std::vector<float> progress;
  std::shared_ptr<IAssetFileDownloadRequest> done;
  // Clears done before each call, so a value found right afterwards was delivered inside that
  // call. Success and failure both store the request: a failed download ends the wait at once and
  // is then caught by IsSuccessful.
  auto download = [&](std::uint32_t version) {
    done = nullptr;
    assets->DownloadTemporaryResource(
        url, version, [&](float p) { progress.push_back(p); },
        [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { done = r; },
        [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { done = r; });
  };

  download(1);
  EXPECT_FALSE(done);  // a download reports on the main thread later
  ASSERT_TRUE(RunUntil([&] { return done != nullptr; }));
  ASSERT_TRUE(done->IsSuccessful());
  EXPECT_EQ(done->FileUrl(), url);
  ASSERT_TRUE(done->DestinationPath());
  const std::string path = *done->DestinationPath();
  EXPECT_TRUE(path.ends_with(".png"));
  // Two files: the data and its sidecar.
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(server_.Hits("/creative.png"), 1);

  // Cached and up to date: answered inside the call, without a request.
  download(1);
  // There is no RunUntil before this check; only an answer from the cache can have set done
  // already.
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->IsSuccessful());
  EXPECT_EQ(done->DestinationPath(), path);
  EXPECT_EQ(server_.Hits("/creative.png"), 1);
  // The stored version is 1, which satisfies a request for version 1 but not one for version 2.
  EXPECT_TRUE(assets->IsTemporaryResourceUpToDate(url, 1));
  EXPECT_FALSE(assets->IsTemporaryResourceUpToDate(url, 2));
  EXPECT_EQ(assets->GetCachedTemporaryResourcePath(url), path);

  // A newer version is downloaded again into the same place; nothing is left behind.
  download(2);
  ASSERT_TRUE(RunUntil([&] { return done != nullptr; }));
  EXPECT_TRUE(done->IsSuccessful());
  EXPECT_EQ(done->DestinationPath(), path);
  EXPECT_EQ(server_.Hits("/creative.png"), 2);
  // Still two files, so neither the old copy nor a partial download has stayed beside the new one.
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_TRUE(assets->IsTemporaryResourceUpToDate(url, 2));

  assets->DeleteTemporaryResource(url);
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(assets->GetCachedTemporaryResourcePath(url));
}

TEST_F(AssetsServiceTest, AServerWhoseCertificateIsNotTrustedIsRefused) {
  // A second server next to the fixture's, used only for its certificate.
  LocalHttpServer https(LocalHttpServer::Scheme::Https);  // a self-signed certificate
  // Loading the trust store takes a while; the watchdog must not be the one that ends it.
  Web::FileDownloadProcessor::SetWatchdogPollPeriod(50ms);
  // No timeout is named here, so the 5000 of the standard configuration does not apply. With the
  // default of 60000, counted in steps of 500 ms, the watchdog needs 120 polls; at 50 ms each that
  // is about 6 s, still within the 10 s guard of RunUntil.
  UseAssetsConfig("{}");
  auto assets = StartCore();
  std::shared_ptr<IAssetFileDownloadRequest> done;
  // Only the failure callback is given. If the download were accepted, done would stay empty and
  // the wait below would fail the test.
  assets->DownloadTemporaryResource(https.Url("/image.png"), 1, nullptr, nullptr,
                                    [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { done = r; });
  ASSERT_TRUE(RunUntil([&] { return done != nullptr; }));
  EXPECT_FALSE(done->IsSuccessful());
  EXPECT_EQ(done->StatusCode(), AssetsRequestStatusCode::BadWebRequest) << done->Error();
  // The connection is given up during the TLS handshake, before an HTTP request is sent, so the
  // server counts no hit.
  EXPECT_EQ(https.Hits("/image.png"), 0);
  EXPECT_TRUE(Files().empty()) << (Files().empty() ? "" : Files()[0]);
}

TEST_F(AssetsServiceTest, AnEmptyUrlFailsAtOnce) {
  auto assets = Start();
  std::shared_ptr<IAssetFileDownloadRequest> failed;
  float progress = 0;
  // The failure arrives inside the call, and progress is still reported as 1, so a caller's
  // progress display reaches its end on this path too.
  assets->DownloadTemporaryResource("", 1, [&](float p) { progress = p; }, nullptr,
                                    [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { failed = r; });
  ASSERT_TRUE(failed);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_FALSE(failed->IsSuccessful());
  // The exact code is left open; a caller may only rely on its not being Success.
  EXPECT_NE(failed->StatusCode(), AssetsRequestStatusCode::Success);
  EXPECT_EQ(failed->Error(), "Request failed during processing.");
  EXPECT_TRUE(Logged(LogType::Error, "Invalid url ``."));
}

TEST_F(AssetsServiceTest, TemporaryTexturesLoadFromTheDownloadThenFromTheCache) {
  auto assets = Start();
  auto first = assets->LoadTemporaryTexture(server_.Url("/creative.png"), 1, Ended(), nullptr);
  // The state is read before any frame has run, so the download must already have begun inside the
  // call.
  EXPECT_EQ(first->State(), Assets::AssetRequestState::Downloading);
  ASSERT_TRUE(RunUntil([&] { return first->IsDone(); }));
  ASSERT_TRUE(first->IsSuccessful()) << first->Error();
  ASSERT_TRUE(first->LoadedTexture());
  EXPECT_EQ(first->LoadedTexture()->Width(), 5);
  EXPECT_EQ(first->LoadedTexture()->Height(), 4);

  auto second = assets->LoadTemporaryTexture(server_.Url("/creative.png"), 1, Ended(), nullptr);
  EXPECT_TRUE(second->IsDone());  // decoded inside the call
  EXPECT_TRUE(second->IsSuccessful());
  EXPECT_EQ(server_.Hits("/creative.png"), 1);
  // One entry for each request, in the order of their ends: the handler runs once whether the
  // texture came from the server or from the cache.
  EXPECT_EQ(ended, (std::vector<ITextureRequest*>{first.get(), second.get()}));
  EXPECT_TRUE(LogContains("from local cache under path"));
}

TEST_F(AssetsServiceTest, AConfiguredTextureIsDownloadedOnceStoredWithoutExtensionAndKept) {
  auto assets = Start();
  // Makes "icons" resolve to sd. Without a matching default variant, a load that names no variant
  // throws.
  assets->AddDefaultVariant("sd");
  auto first = assets->LoadTexture("icons", Ended());
  EXPECT_TRUE(assets->IsDownloadingResource("icons"));
  // The very same request object is handed out, so a caller can follow a load that somebody else
  // started.
  EXPECT_EQ(assets->GetCurrentDownloadRequest("icons"), first);

  // A second load while the variant downloads ends at once.
  auto second = assets->LoadTexture("icons", Ended());
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(second->StatusCode(), AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_EQ(second->Error(),
            "Another request is already downloading the resource variant. Check if any request is downloading the "
            "variant before starting the download. ");

  ASSERT_TRUE(RunUntil([&] { return first->IsDone(); }));
  ASSERT_TRUE(first->IsSuccessful()) << first->Error();
  EXPECT_EQ(first->LoadedTexture()->Width(), 5);
  EXPECT_FALSE(assets->IsDownloadingResource("icons"));
  // The server said image/png; the configured file keeps its extension-less name.
  EXPECT_EQ(Files(), (std::vector<std::string>{"AssetBundles/icons/sd", "AssetBundles/icons/sd.meta"}));
  EXPECT_TRUE(assets->IsResourceUpToDate("icons"));
  EXPECT_EQ(assets->GetCachedResourcePath("icons"), (Persistent() / "AssetBundles/icons/sd").string());

  // Naming the variant leads to the same cached file as the default did, so the hit count stays at
  // 1.
  auto third = assets->LoadTexture("icons", "sd", Ended());
  EXPECT_TRUE(third->IsSuccessful());
  EXPECT_TRUE(Logged(LogType::Log, "Loading resource \"icons\" variant \"sd\" from local cache..."));
  EXPECT_EQ(server_.Hits("/icons/sd.png"), 1);
  // The second request comes first in the list: it was refused inside its call, while the first
  // still had to wait for frames.
  EXPECT_EQ(ended, (std::vector<ITextureRequest*>{second.get(), first.get(), third.get()}));

  // The next start's clean-up keeps it; deleting it takes its emptied directories too.
  Core::Deinitialize();
  // Starts again over the same configuration and the same files on disk.
  assets = StartCore();
  EXPECT_EQ(Files(), (std::vector<std::string>{"AssetBundles/icons/sd", "AssetBundles/icons/sd.meta"}));
  assets->DeleteCachedResource("icons", std::string("sd"));
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(Exists("AssetBundles"));
}

TEST_F(AssetsServiceTest, ResourcesAndVariantsAreLookedUpStrictly) {
  auto assets = Start();
  // Each row must throw an ArgumentException with exactly this text. A call that returns is
  // recorded by ADD_FAILURE and the loop goes on with the next row.
  const struct {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"no default variant", [&] { (void)assets->LoadTexture("icons"); },
       "Resource with identifier \"icons\" contains at least one variant. None from default variants were found. Use "
       "GetVariant with variantName instead."},
      {"unknown variant", [&] { (void)assets->LoadTexture("icons", std::string("xl")); },
       "Variant with identifier \"xl\" does not exist in \"icons\" resource."},
      {"unknown resource", [&] { (void)assets->IsResourceUpToDate("nope"); },
       "Could not find resource named \"nope\" in Assets config."},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const System::ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
  }
  // Default variants are tried in the order they were added. "icons" has no xl, so that entry is
  // passed over and hd is taken.
  assets->AddDefaultVariant("xl");
  assets->AddDefaultVariant("hd");
  EXPECT_EQ(assets->GetDefaultVariants(), (std::vector<std::string>{"xl", "hd"}));
  // False rather than an exception shows that a variant was found; it is simply not in the cache
  // yet.
  EXPECT_FALSE(assets->IsResourceUpToDate("icons"));  // hd now
}

TEST_F(AssetsServiceTest, ACancelledLoadEndsOnceAndLeavesNothing) {
  // Held by the server before its first byte, so the download surely still runs.
  auto assets = Start(R"(, {"identifier": "slow", "defaultVariant": {"serverRelativePath": "/held/icons/hd.png"}})");
  int finished = 0;
  // Counts the ends, so a second one caused by the late report would show.
  auto request = assets->LoadTexture("slow", [&](ITextureRequest&) { ++finished; });
  EXPECT_TRUE(assets->IsDownloadingResource("slow"));
  assets->CancelDownload("slow");
  // No frame has run since the cancellation: the request ends inside CancelDownload.
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_EQ(request->Error(), "Client closed the request.");
  EXPECT_EQ(finished, 1);

  // The download layer reports the cancellation later; the request does not end again.
  server_.ReleaseStalls();
  // The service goes on counting the variant as downloading until the download layer has reported,
  // even though the request is already done.
  ASSERT_TRUE(RunUntil([&] { return !assets->IsDownloadingResource("slow"); }));
  // The condition never holds, so this merely runs frames for 50 ms to give a late second report
  // the chance to arrive. The result is false by design and is ignored.
  RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_FALSE(assets->IsResourceUpToDate("slow"));
  EXPECT_TRUE(Files().empty());

  // With nothing to cancel there is only a warning. Its text names a variant only if the caller
  // gave one, as the second call shows.
  assets->CancelDownload("slow");
  EXPECT_TRUE(Logged(LogType::Warning, "There is no asset download request being active for the resource: slow."));
  assets->CancelDownload("icons", std::string("hd"));
  EXPECT_TRUE(Logged(LogType::Warning,
                     "There is no asset download request being active for the resource: icons with variant hd."));
}

TEST_F(AssetsServiceTest, StoppingCancelsConfiguredDownloads) {
  auto assets = Start();
  auto request = assets->LoadTexture("icons", "hd", Ended());
  // Stopping has to end the request itself, because no frames are run afterwards to deliver a
  // later report.
  Core::Deinitialize();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
  // Exactly one end, delivered while the core was stopping.
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AssetsServiceTest, AStaleOrCorruptCopyIsDownloadedAgainAndAFailureKeepsIt) {
  // Writes hd together with an hd.meta of version 1. The configuration requires 2, so the copy is
  // stale but complete.
  Cached("AssetBundles/icons/hd", 1, "", "old hd");  // version 1, 2 required
  Write("AssetBundles/icons/sd", "old sd");
  Write("AssetBundles/icons/sd.meta", "{\"fileVersion\":");  // cut short
  // Takes the place of the picture from SetUp, so the update of hd fails while that of sd
  // succeeds.
  server_.Put("/icons/hd.png", "gone", "text/plain", 404);
  auto assets = Start();
  // Neither copy counts as up to date: hd is too old, and the version of sd cannot be read from
  // its broken sidecar. The latter must not throw.
  EXPECT_FALSE(assets->IsResourceUpToDate("icons", std::string("hd")));
  EXPECT_FALSE(assets->IsResourceUpToDate("icons", std::string("sd")));

  auto hd = assets->LoadTexture("icons", "hd", Ended());
  auto sd = assets->LoadTexture("icons", "sd", Ended());
  ASSERT_TRUE(RunUntil([&] { return hd->IsDone() && sd->IsDone(); }));

  EXPECT_FALSE(hd->IsSuccessful());
  EXPECT_EQ(hd->StatusCode(), AssetsRequestStatusCode::BadWebRequest);
  EXPECT_NE(hd->Error().find("(404) Not Found"), std::string::npos) << hd->Error();
  // The old file may only be replaced once the new one has fully arrived; deleting it first would
  // leave nothing after the 404.
  EXPECT_EQ(Read("AssetBundles/icons/hd"), "old hd");  // the failed update lost nothing

  ASSERT_TRUE(sd->IsSuccessful()) << sd->Error();
  // The sidecar is written anew with the required version 1. The extension stays empty although
  // the type is image/png, which matches the extension-less file name.
  EXPECT_EQ(Read("AssetBundles/icons/sd.meta"), R"({"fileVersion":1,"mimeType":"image/png","fileExtension":""})");
  EXPECT_TRUE(assets->IsResourceUpToDate("icons", std::string("sd")));
}

TEST_F(AssetsServiceTest, AnUpToDateCopyAtTheFormerLocationIsMovedAndServed) {
  // The extension passed is empty, so this writes sd.png and sd.png.meta. The present location is
  // built from the identifiers instead: icons/sd.
  Cached("AssetBundles/icons/sd.png", 1, "", png);  // the server path, as an earlier version stored it
  auto assets = Start();
  auto request = assets->LoadTexture("icons", "sd", Ended());
  // Done without a frame or a request to the server: the copy is moved and decoded inside the
  // call.
  EXPECT_TRUE(request->IsSuccessful()) << request->Error();
  EXPECT_TRUE(Logged(LogType::Log, "Moving resource \"icons\" variant \"sd\" to the new path..."));
  EXPECT_EQ(server_.Hits("/icons/sd.png"), 0);
  // Both files have moved; a sidecar left under the old name would show in this list.
  EXPECT_EQ(Files(), (std::vector<std::string>{"AssetBundles/icons/sd", "AssetBundles/icons/sd.meta"}));
}

TEST_F(AssetsServiceTest, DownloadResourceReportsOnceTheFileIsInPlace) {
  auto assets = Start();
  std::vector<std::string> journal;
  std::shared_ptr<IAssetFileDownloadRequest> refused;
  // Looks for the sidecar at the moment of the callback, so a success reported before the files
  // are in place is written down as "missing".
  auto succeeded = [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) {
    journal.push_back(std::string("succeeded ") + (Exists("AssetBundles/icons/hd.meta") ? "in place" : "missing") +
                      (r->IsSuccessful() ? "" : " unsuccessful"));
  };
  assets->DownloadResource("icons", std::string("hd"), nullptr, succeeded,
                           [&](const auto&) { journal.push_back("failed"); });
  auto running = assets->GetCurrentDownloadRequest("icons", std::string("hd"));
  ASSERT_TRUE(running);
  // The refusal goes to the callback of this second call alone. The journal stays empty, so the
  // wait below still waits for the first download.
  assets->DownloadResource("icons", std::string("hd"), nullptr, succeeded,
                           [&](const std::shared_ptr<IAssetFileDownloadRequest>& r) { refused = r; });
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->IsSuccessful());
  EXPECT_EQ(refused->StatusCode(), AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_FALSE(refused->Error().empty());

  ASSERT_TRUE(RunUntil([&] { return !journal.empty(); }));
  // A single entry: the first download reported once, and its failure callback did not run.
  EXPECT_EQ(journal, (std::vector<std::string>{"succeeded in place"}));
  EXPECT_TRUE(running->IsDone());
  EXPECT_TRUE(running->IsSuccessful());
  EXPECT_FALSE(assets->IsDownloadingResource("icons", std::string("hd")));

  // Up to date now: answered inside the call.
  assets->DownloadResource("icons", std::string("hd"), nullptr, succeeded, nullptr);
  // No frame has run since the call, and the hit count below stays at 1, so the second entry came
  // from the cached file.
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(server_.Hits("/icons/hd.png"), 1);
}

TEST_F(AssetsServiceTest, AStreamingAssetsCopyIsServedFromThePackage) {
  // Placed in the package, not in the persistent data, and before the start.
  WriteRaw(StreamingAssets() / "Textures/logo.jpg", AsText(MakeJpeg(6, 3)));
  auto assets = Start();
  // The configuration gives the packaged copy version 2 and names no required version. That is
  // enough to count as up to date, and it also causes the warning checked below.
  EXPECT_TRUE(assets->IsResourceUpToDate("logo"));
  auto request = assets->LoadTexture("logo", Ended());
  // The server has no /logo.jpg, so success without a frame can only come from the package.
  ASSERT_TRUE(request->IsSuccessful()) << request->Error();
  EXPECT_EQ(request->LoadedTexture()->Width(), 6);
  EXPECT_TRUE(Logged(LogType::Warning,
                     "Resource \"logo\" version in streaming assets is higher than required. It can cause unexpected "
                     "error in future updates."));
  EXPECT_TRUE(Logged(LogType::Log, "Loading resource \"logo\" from streaming assets..."));
}

TEST_F(AssetsServiceTest, ABundleIsDownloadedLoadedOverFramesThenFoundInMemory) {
  auto assets = Start();
  std::vector<float> progress;
  std::vector<IBundleRequest*> finished;
  auto request = assets->LoadBundle(
      "intro", [&](IBundleRequest& r) { finished.push_back(&r); }, [&](IBundleRequest& r) { progress.push_back(r.Progress()); });
  // Covers both stages: the download first, then the load from the file, which takes further
  // frames.
  ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
  ASSERT_TRUE(request->IsSuccessful()) << request->Error();
  ASSERT_TRUE(request->Bundle());
  EXPECT_EQ(request->Bundle()->GetName(), "intro");
  // One end for the whole operation; the finished download alone must not call the handler.
  EXPECT_EQ(finished, (std::vector<IBundleRequest*>{request.get()}));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  // The file is not loaded a second time, which the engine would refuse while the bundle is in
  // memory. The request receives the bundle already held, inside the call.
  auto again = assets->LoadBundle("intro");
  EXPECT_TRUE(again->IsSuccessful());
  EXPECT_EQ(again->Bundle(), request->Bundle());
  EXPECT_TRUE(Logged(LogType::Log, "Loading asset bundle \"intro\" from memory..."));
}

TEST_F(AssetsServiceTest, ConfiguredPathsThatLeaveTheCacheAreRefused) {
  // Files outside the asset directory that a hostile configuration would name.
  Write("escape", "keep");
  Write("escape.meta", R"({"fileVersion":1,"mimeType":null,"fileExtension":""})");
  // The streaming assets are at app/base.apk/assets below the temporary directory, so the three
  // steps up in "../../../outside.jpg" end exactly at this file.
  WriteRaw(temp_.Path() / "outside.jpg", AsText(MakeJpeg(2, 2)));
  auto assets = Start(R"(,
      {"identifier": "../escape", "defaultVariant": {"serverRelativePath": "x"}},
      {"identifier": "ok", "variants": [{"identifier": "..", "serverRelativePath": "x"}]},
      {"identifier": "former", "defaultVariant": {"serverRelativePath": "../../escape"}},
      {"identifier": "streamed", "defaultVariant": {"serverRelativePath": "/logo.jpg",
        "streamingAssetsPath": "../../../outside.jpg"}})");
  ASSERT_TRUE(assets);  // the start does not fail
  EXPECT_TRUE(LogContains("Refused assets resource \"../escape\""));
  EXPECT_TRUE(LogContains("Refused assets resource \"ok\" variant \"..\""));

  // A refused entry is treated like an unknown one: using it throws, while the other resources
  // stay usable.
  EXPECT_THROW((void)assets->LoadTexture("../escape"), System::ArgumentException);
  EXPECT_THROW(assets->DeleteCachedResource("ok", std::string("..")), System::ArgumentException);
  // The former location is refused and the resource is downloaded instead (here: missing).
  auto former = assets->LoadTexture("former");
  EXPECT_TRUE(LogContains("refused server path '../../escape'"));
  ASSERT_TRUE(RunUntil([&] { return former->IsDone(); }));
  EXPECT_FALSE(former->IsSuccessful());
  // The streaming copy outside the package is not used.
  EXPECT_FALSE(assets->IsResourceUpToDate("streamed"));
  EXPECT_TRUE(LogContains("refused streaming assets path '../../../outside.jpg'"));

  // The content is compared as well, since a file that was overwritten in place would still exist.
  EXPECT_EQ(Read("escape"), "keep");
  EXPECT_TRUE(Exists("escape.meta"));
  EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "outside.jpg"));
}

}  // namespace
}  // namespace Velmarin::Testing
