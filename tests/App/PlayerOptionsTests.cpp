// The player's command line: the autoplay options and their errors, and where the player
// looks for its content.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "App/Player/PlayerOptions.h"

namespace {

using Velmarin::Player::ParseOptions;

// Feeds argument lists to ParseOptions and checks either the options it returns or the exact error
// text; no player is started. Most tests go through Parse, which fixes the executable's folder at
// /opt/player so that only the arguments vary. A refused command line gives an empty optional and
// leaves its message in the caller's string, so the text is compared right after the failed call.
// The content folder test instead calls ParseOptions and DefaultContentDirectory directly, on a
// temporary folder whose contents it changes step by step.
std::optional<Velmarin::Player::PlayerOptions> Parse(const std::vector<std::string>& arguments, std::string& error) {
  return ParseOptions(arguments, "/opt/player", error);
}

TEST(PlayerOptionsTest, AutoplayIsOffByDefaultAndTakesLevelsAndSeed) {
  std::string error;
  const auto plain = Parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->autoplay);
  EXPECT_FALSE(plain->framesGiven);
  EXPECT_EQ(plain->frames, 600);

  // The seed is the largest 32-bit unsigned value, so a parser that went through a signed 32-bit
  // integer would fail here.
  const auto options = Parse({"--autoplay", "--levels", "8", "--seed", "4294967295", "--persistent-data", "/tmp/x"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->autoplay);
  EXPECT_EQ(options->levels, 8);
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_EQ(options->persistentData->string(), "/tmp/x");
  EXPECT_FALSE(options->framesGiven);

  // framesGiven tells a typed frame count from the default of 600, which the number alone cannot
  // do. Here --frames also stands before --autoplay, so the order of the two must not matter.
  const auto capped = Parse({"--frames", "120", "--autoplay"}, error);
  ASSERT_TRUE(capped) << error;
  EXPECT_TRUE(capped->autoplay);
  EXPECT_TRUE(capped->framesGiven);
  EXPECT_EQ(capped->frames, 120);
}

TEST(PlayerOptionsTest, TheBotTakesTheOffersUnlessToldToDeclineThem) {
  std::string error;
  const auto taking = Parse({"--autoplay"}, error);
  ASSERT_TRUE(taking) << error;
  EXPECT_FALSE(taking->declineOffers);
  // --decline-offers takes no value: the --levels after it must still be read as an option of its
  // own, giving 2.
  const auto declining = Parse({"--autoplay", "--decline-offers", "--levels", "2"}, error);
  ASSERT_TRUE(declining) << error;
  EXPECT_TRUE(declining->declineOffers);
  EXPECT_EQ(declining->levels, 2);
}

TEST(PlayerOptionsTest, RemoteValuesComeFromAFileOrAnHttpAddress) {
  std::string error;
  const auto plain = Parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->remoteValues);
  EXPECT_FALSE(plain->remoteValuesUrl);
  const auto file = Parse({"--remote-values", "Content/RemoteConfig/demo.json"}, error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->remoteValues->string(), "Content/RemoteConfig/demo.json");
  const auto url = Parse({"--remote-values-url", "http://127.0.0.1:8080/remote-config"}, error);
  ASSERT_TRUE(url) << error;
  EXPECT_EQ(*url->remoteValuesUrl, "http://127.0.0.1:8080/remote-config");

  EXPECT_FALSE(Parse({"--remote-values-url", "ftp://host/values"}, error));
  EXPECT_EQ(error, "--remote-values-url takes an http or https address, not 'ftp://host/values'");
  // Each of the two options is acceptable alone, so the refusal can only come from the pair.
  EXPECT_FALSE(Parse({"--remote-values", "a.json", "--remote-values-url", "http://h/v"}, error));
  EXPECT_EQ(error, "--remote-values and --remote-values-url cannot be used together");
}

TEST(PlayerOptionsTest, TheSimulatedUserGrantsConsentUnlessToldToDeny) {
  std::string error;
  EXPECT_TRUE(Parse({}, error)->consentGranted);
  EXPECT_TRUE(Parse({"--consent", "granted"}, error)->consentGranted);
  EXPECT_FALSE(Parse({"--consent", "denied"}, error)->consentGranted);
  // The value is matched with its case: "Denied" is an error, not another spelling of "denied".
  EXPECT_FALSE(Parse({"--consent", "Denied"}, error));
  EXPECT_EQ(error, "--consent takes granted or denied, not 'Denied'");
  // An option at the end of the list has nothing to take, which gives a different message from a
  // wrong value.
  EXPECT_FALSE(Parse({"--consent"}, error));
  EXPECT_EQ(error, "missing value for --consent");
}

TEST(PlayerOptionsTest, BadAutoplayValuesAreRefusedWithTheirText) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The numbers sit just outside the accepted ranges: 0 for levels, -1 and 4294967296 for the
  // seed. "7x" shows that a number followed by other text is refused whole, and "yes" that
  // --autoplay takes no value, so the next word is judged as an argument itself.
  const Case cases[] = {
      {{"--autoplay", "--levels", "0"}, "--levels takes a number of levels (1 or more), not '0'"},
      {{"--levels", "three"}, "--levels takes a number of levels (1 or more), not 'three'"},
      {{"--levels", "-2"}, "--levels takes a number of levels (1 or more), not '-2'"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--seed", "7x"}, "--seed takes a whole number from 0 to 4294967295, not '7x'"},
      {{"--autoplay", "--levels"}, "missing value for --levels"},
      {{"--autoplay", "yes"}, "unknown argument yes"},
  };
  for (const Case& c : cases) {
    // A fresh string for each row, so a message left by an earlier row cannot be mistaken for this
    // one's.
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, error)) << c.arguments.back();
    EXPECT_EQ(error, c.error);
  }
}

TEST(PlayerOptionsTest, TheCrossPromotionServerAndTheMediationFillAreChosenOnTheCommandLine) {
  std::string error;
  const auto plain = Parse({"--autoplay"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->crossPromoServerPort);
  EXPECT_FALSE(plain->mediationFill);
  const auto chosen = Parse({"--autoplay", "--crosspromo-server", "0", "--mediation-fill", "0.25"}, error);
  ASSERT_TRUE(chosen) << error;
  // Port 0 is a real choice and differs from an option not given: an empty optional would not
  // compare equal to 0.
  EXPECT_EQ(chosen->crossPromoServerPort, 0);
  // 0.25 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(chosen->mediationFill, 0.25);
  // Both upper ends, 65535 and 1, belong to their ranges.
  EXPECT_EQ(Parse({"--crosspromo-server", "65535", "--mediation-fill", "1"}, error)->crossPromoServerPort, 65535);

  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // "nan" needs its own row because it compares false with both bounds, so a test for below 0 or
  // above 1 would let it through.
  const Case cases[] = {
      {{"--crosspromo-server", "65536"}, "--crosspromo-server takes a port from 0 to 65535 (0: a free one), not '65536'"},
      {{"--crosspromo-server", "-1"}, "--crosspromo-server takes a port from 0 to 65535 (0: a free one), not '-1'"},
      {{"--crosspromo-server", "http://127.0.0.1:8787"},
       "--crosspromo-server takes a port from 0 to 65535 (0: a free one), not 'http://127.0.0.1:8787'"},
      {{"--mediation-fill", "1.5"}, "--mediation-fill takes a share from 0 to 1, not '1.5'"},
      {{"--mediation-fill", "-0.1"}, "--mediation-fill takes a share from 0 to 1, not '-0.1'"},
      {{"--mediation-fill", "nan"}, "--mediation-fill takes a share from 0 to 1, not 'nan'"},
      {{"--mediation-fill", "half"}, "--mediation-fill takes a share from 0 to 1, not 'half'"},
      {{"--crosspromo-server"}, "missing value for --crosspromo-server"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Parse(c.arguments, error)) << c.arguments.back();
    EXPECT_EQ(error, c.error);
  }
}

// A folder standing for the executable's, removed afterwards.
class ExecutableFolder {
 public:
  // The random number in the name keeps test processes running at the same time out of each
  // other's folders.
  ExecutableFolder()
      : path_(std::filesystem::temp_directory_path() / ("player-options-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
  }
  ~ExecutableFolder() {
    // With an error code, remove_all reports a failed removal instead of throwing, and an
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(PlayerOptionsTest, TheContentBesideTheExecutableComesBeforeTheConfiguredFolder) {
  ExecutableFolder bin;
  const std::filesystem::path configured = "/configured/Content/Resources";
  // A build tree anywhere: nothing beside the executable, so the folder recorded at
  // configure time.
  EXPECT_EQ(Velmarin::Player::DefaultContentDirectory(bin.Path(), configured), configured);
  // A file of that name is no content folder.
  std::filesystem::create_directories(bin.Path() / "Content");
  // The temporary stream is destroyed at the end of this statement, so the file is on disk before
  // the next lookup.
  std::ofstream(bin.Path() / "Content" / "Resources") << "not a folder";
  EXPECT_EQ(Velmarin::Player::DefaultContentDirectory(bin.Path(), configured), configured);
  // An installed player: its own content.
  std::filesystem::remove(bin.Path() / "Content" / "Resources");
  // The plain file has to be gone first, since no directory can be created under a name that a
  // file holds.
  std::filesystem::create_directories(bin.Path() / "Content" / "Resources");
  EXPECT_EQ(Velmarin::Player::DefaultContentDirectory(bin.Path(), configured), bin.Path() / "Content" / "Resources");

  std::string error;
  // Parse would pass /opt/player, so ParseOptions is called directly with the temporary folder.
  const auto options = ParseOptions({}, bin.Path(), error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->content, bin.Path() / "Content" / "Resources");
  // The folder beside the executable still exists here, so this shows that an explicit --content
  // wins over it.
  const auto given = ParseOptions({"--content", "/elsewhere"}, bin.Path(), error);
  ASSERT_TRUE(given) << error;
  EXPECT_EQ(given->content, "/elsewhere");
  // Without a folder beside it, the build's own content folder.
  const auto fromBuild = ParseOptions({}, "/opt/player", error);
  ASSERT_TRUE(fromBuild) << error;
  // This holds as long as the machine has no Content/Resources folder under /opt/player.
  EXPECT_EQ(fromBuild->content, std::filesystem::path(VELMARIN_CONTENT_DIR));
}

}  // namespace
