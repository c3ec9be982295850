// Audio sources: plays and one-shots recorded with the volume and pitch they were played
// at, handed to the installed output, a bounded history, and one-shots without a clip.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/reflection/Registry.h"
#include "engine/runtime/SceneObject.h"
#include "support/World.h"

using namespace Vorn::Engine;
using Vorn::Testing::WorldTest;

namespace {

// Turns each call into one line of text, so a test can compare the whole sequence, order included,
// with a single vector. A one-shot of Pop from Radio becomes "Radio:Pop (one-shot)", and a stop
// becomes "Radio: stop".
class Speaker final : public AudioOutput {
 public:
  std::vector<std::string> heard;
  void Play(const AudioSource& source, const AudioSource::Played& played) override {
    heard.push_back(source.Owner().Name() + ":" + played.clip + (played.oneShot ? " (one-shot)" : ""));
  }
  void Stop(const AudioSource& source) override { heard.push_back(source.Owner().Name() + ": stop"); }
};

class AudioTest : public WorldTest {
 protected:
  // Install hands back the output that was in place, and TearDown returns it. TearDown runs before
  // the fixture's members are destroyed, while the world in the base class goes after them, so a
  // source ending with the world cannot reach a speaker that is already gone.
  void SetUp() override { previous = AudioOutput::Install(&speaker); }
  void TearDown() override { AudioOutput::Install(previous); }
  Speaker speaker;
  AudioOutput* previous = nullptr;
  AudioClip music{"Music"};
  AudioClip pop{"Pop"};
};

}  // namespace

TEST_F(AudioTest, OneShotsPlayOverTheSourcesClipAtItsVolumeAndPitchAndReachTheOutput) {
  auto& source = world.Create("Radio").AddComponent<AudioSource>();
  source.clip = &music;
  source.volume = 0.5f;
  source.Play();
  source.pitch = 1.25f;
  // The pitch changed after Play, so only this record carries 1.25. The volume is the source's
  // times the call's: 0.5 * 0.5 = 0.25.
  source.PlayOneShot(&pop, 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(source.History().size(), 2u);
  const AudioSource::Played& shot = source.History()[1];
  EXPECT_EQ(shot.clip, "Pop");
  EXPECT_FLOAT_EQ(shot.volume, 0.25f);
  EXPECT_FLOAT_EQ(shot.pitch, 1.25f);
  EXPECT_TRUE(shot.oneShot);
  EXPECT_FALSE(source.History()[0].oneShot);
  source.Stop();
  source.Stop();  // already stopped: the output hears it once
  EXPECT_EQ(speaker.heard, (std::vector<std::string>{"Radio:Music", "Radio:Pop (one-shot)", "Radio: stop"}));
}

TEST_F(AudioTest, PlayOnEnableStartsTheClipAndDisablingStopsIt) {
  // The source is fully set up before Spawn hands the object to the world, because playOnEnable
  // and the clip have to be in place by the time the source is enabled.
  auto object = Vorn::Testing::World::Inert("Jukebox");
  auto& source = object->AddComponent<AudioSource>();
  source.clip = &music;
  source.playOnEnable = true;
  SceneObject& live = world.Spawn(std::move(object));
  EXPECT_TRUE(source.IsPlaying());
  live.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(speaker.heard, (std::vector<std::string>{"Jukebox:Music", "Jukebox: stop"}));
}

TEST_F(AudioTest, AOneShotWithoutAClipIsAWarningAndPlaysNothing) {
  auto& source = world.Create("Mute").AddComponent<AudioSource>();
  {
    // The inner scope ends the clip's life while the source still refers to it, so Play has to
    // notice that the clip is gone instead of reading it.
    AudioClip gone("Gone");
    source.clip = &gone;
  }
  source.PlayOneShot(nullptr);
  source.Play();  // its clip was destroyed: nothing to play
  EXPECT_EQ(source.PlayCount(), 0u);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(speaker.heard.empty());
  EXPECT_TRUE(world.LogLines().Contains("PlayOneShot on "));
  EXPECT_TRUE(world.LogLines().Contains("no clip to play"));
}

TEST_F(AudioTest, TheHistoryKeepsTheMostRecentPlaysAndTheCountKeepsThemAll) {
  // Replaces the fixture's speaker for this test only. TearDown still restores the output saved in
  // SetUp.
  AudioOutput::Install(nullptr);  // headless: nothing to hear, still recorded
  auto& source = world.Create("Busy").AddComponent<AudioSource>();
  for (std::size_t i = 0; i < AudioSource::HistoryLimit + 5; ++i) {
    // The pitch doubles as a serial number. Of HistoryLimit + 5 plays the five oldest, with
    // pitches 0 to 4, fall out of the history, so its front must be the one with pitch 5.
    source.pitch = static_cast<float>(i);
    source.PlayOneShot(&pop);
  }
  EXPECT_EQ(source.PlayCount(), AudioSource::HistoryLimit + 5);
  ASSERT_EQ(source.History().size(), AudioSource::HistoryLimit);
  EXPECT_FLOAT_EQ(source.History().front().pitch, 5.0f);
  EXPECT_TRUE(speaker.heard.empty());
}

TEST(AudioRegistration, PlayAndStopAreCallableByName) {
  // The types have to be registered before Find, whose result is dereferenced at once.
  Vorn::Testing::RegisterAllTypes();
  const auto& type = *Reflection::Registry::Global().Find<AudioSource>();
  ASSERT_NE(type.FindMethod("Play"), nullptr);
  ASSERT_NE(type.FindMethod("Stop"), nullptr);
}
