#include "../TempFolder.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrontendFixture.h"
#include "frontend/GraphicsManager.h"
#include "frontend/Try.h"
#include "frontend/fpsCounter.h"
#include "frontend/stopwatch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/UI.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The whole content of a file, or "(none)".
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(none)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class StartupComponentsTest : public FrontendTest {
protected:
  void SetUp() override {
    FrontendTest::SetUp();
    dataDir = uniqueTempFolder("salon-startup");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    device::Application::setPersistentDataPath(dataDir.string());
  }
  void TearDown() override {
    FrontendTest::TearDown();
    device::Application::setPersistentDataPath("");
    fs::remove_all(dataDir);
  }
  // Opens a scene holding one new `T` and runs its first frame.
  template <class T>
  T& openWith() {
    T* made = nullptr;
    open("Scene " + std::to_string(++scenes), [&] { made = GameObject::create("Holder")->addComponent<T>(); });
    step();
    return *made;
  }

  fs::path dataDir;  // the data folder of this start
  int scenes = 0;    // scenes opened so far
};

TEST_F(StartupComponentsTest, TheStartUpLogOfAn1834MsStartHoldsExactly31Characters) {
  {
    std::ofstream old(dataDir / "StartTimeLog.txt");
    old << "Application Start Time: 99999 ms from an older, slower run\n";
  }
  stopwatch::stopwatch_ = device::Stopwatch::stoppedAfter(std::chrono::milliseconds(1834));
  const std::size_t since = engine::Log::nextSerial();
  openWith<stopwatch>();

  const std::string written = contentOf(dataDir / "StartTimeLog.txt");
  EXPECT_EQ(written, "Application Start Time: 1834 ms");
  EXPECT_EQ(written.size(), 31u);
  EXPECT_EQ(logCount("isme_aya_stop", since), 1);
  EXPECT_EQ(logCount("Application Start Time: 1834 ms", since), 1);

  // A second start in the same run reports the same, stopped time.
  fs::remove(dataDir / "StartTimeLog.txt");
  openWith<stopwatch>();
  EXPECT_EQ(contentOf(dataDir / "StartTimeLog.txt"), "Application Start Time: 1834 ms");
}

TEST_F(StartupComponentsTest, AStartUpLogThatCannotBeWrittenIsLoggedAndNothingElseChanges) {
  stopwatch::stopwatch_ = device::Stopwatch::stoppedAfter(std::chrono::milliseconds(20));
  // The data folder's place is taken by a file; then no data folder at all.
  fs::remove_all(dataDir);
  { std::ofstream blocker(dataDir); }
  std::size_t since = engine::Log::nextSerial();
  openWith<stopwatch>();
  EXPECT_EQ(logCount("could not write", since), 1);
  device::Application::setPersistentDataPath("");
  since = engine::Log::nextSerial();
  openWith<stopwatch>();
  EXPECT_EQ(logCount("no data folder", since), 1);
  EXPECT_EQ(logCount("Application Start Time: 20 ms", since), 1);
}

TEST_F(StartupComponentsTest, LowMemoryPhonesSwitchTo800By480Once) {
  struct Case {
    int megabytes;  // physical memory
    bool lowered;   // switches to 800 x 480
  };
  for (const Case& c : {Case{3200, true}, Case{3201, false}, Case{1024, true}, Case{8192, false}}) {
    device::Device::reset();
    device::Device::setSystemMemorySize(c.megabytes);
    engine.screen() = engine::Screen{720, 1280};
    openWith<GraphicsManager>();
    step(10);
    const device::Device::Resolution r = device::Device::resolution();
    EXPECT_EQ(r.width, c.lowered ? 800 : 720) << c.megabytes;
    EXPECT_EQ(r.height, c.lowered ? 480 : 1280) << c.megabytes;
    EXPECT_EQ(device::Device::resolutionChanges(), c.lowered ? 1 : 0) << c.megabytes;
    EXPECT_TRUE(!c.lowered || r.fullScreen) << c.megabytes;
  }
}

TEST_F(StartupComponentsTest, AtASteady15FpsTheReadoutShowsEveryFrameAndReportsBelow20OnceASecond) {
  auto& counter = openWith<fpsCounter>();
  auto* text = GameObject::create("Readout", &counter.gameObject())->addComponent<engine::Text>();
  counter.FPSTXT = text;
  counter.deltatime = 0.0f;
  step(1, 1.0 / 15.0);
  // The empty average makes the first frames read high: a tenth of a 15 fps frame.
  EXPECT_NEAR(std::stof(text->text), 150.0f, 0.01f);
  EXPECT_EQ(text->text.substr(text->text.size() - 4), " FPS");
  step(29, 1.0 / 15.0);  // two seconds: the average has settled

  // Ten seconds at 15 frames a second: ten readout lines and ten below-20 lines, not 150.
  const std::size_t since = engine::Log::nextSerial();
  step(150, 1.0 / 15.0);
  EXPECT_EQ(logCount(" FPS", since), 10);
  EXPECT_EQ(logCount(" 20 BELOW", since), 10);
  EXPECT_NEAR(counter.deltatime, 1.0f / 15.0f, 1e-4f);
  EXPECT_EQ(text->text.substr(0, 3), "15.");

  // At 60 frames a second nothing is reported below 20 once settled.
  step(60, 1.0 / 60.0);
  const std::size_t fast = engine::Log::nextSerial();
  step(60, 1.0 / 60.0);
  EXPECT_EQ(logCount(" 20 BELOW", fast), 0);
  EXPECT_EQ(logCount(" FPS", fast), 1);
}

TEST_F(StartupComponentsTest, TheReadoutCountsOnInEveryLaterSceneInRealTime) {
  auto& counter = openWith<fpsCounter>();
  const engine::Ref<fpsCounter> kept = &counter;
  openWith<Try>();
  engine.time().timeScale = 0.0f;
  step(200, 1.0 / 30.0);
  ASSERT_TRUE(kept);
  EXPECT_NEAR(kept->deltatime, 1.0f / 30.0f, 1e-4f);
}

TEST_F(StartupComponentsTest, TheFollowerSitsUnderThePointer) {
  auto& follower = openWith<Try>();
  engine.input().pointerDown({120.0f, 340.0f});
  step();
  EXPECT_EQ(follower.transform().position(), glm::vec3(120.0f, 340.0f, 0.0f));
  engine.input().pointerMove({300.0f, 40.0f});
  step();
  EXPECT_EQ(follower.transform().position(), glm::vec3(300.0f, 40.0f, 0.0f));
}
