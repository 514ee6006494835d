// Every data reader takes only a regular file of a sound size, and refuses a JSON key written
// twice by its name: a pipe in place of levels.json must not hang the start, a link to an
// endless device must not fill the memory, a publisher's typo must not be silently lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../TempFolder.h"
#include "content/DecorData.h"
#include "content/LevelData.h"
#include "platform/engine/JsonKeys.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/RemoteTemplate.h"

namespace fs = std::filesystem;

namespace {

// One reader of a data file: the error it gives for the file at a path ("" when it took it).
struct Reader {
  const char* name;                                    // for failure messages
  const char* real;                                    // its real file under data/
  std::function<std::string(const std::string&)> load;  // reads a path
};

std::string text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Reader kReaders[] = {
    {"levels", "levels.json", [](const std::string& p) { return leveldata::load(p, leveldata::Limits{}).error; }},
    {"decor", "decor.json", [](const std::string& p) { return decordata::load(p).error; }},
    {"ad network", "mediation.json", [](const std::string& p) { return mediationsettings::load(p).error; }},
};

}  // namespace

TEST(DataFileLimits, EveryReaderRefusesWhatIsNotARegularFileOrTooLarge) {
  const fs::path dir = uniqueTempFolder("readers");
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* name;                          // for failure messages
    std::function<void(const fs::path&)> make;  // puts something in the file's place
    const char* error;                         // part of the refusal
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file"},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file"},
      {"a file past the limit",
       [](const fs::path& p) {
         std::ofstream(p) << "{\"x\": \"" << std::string(4 << 20, 'a') << "\"}";
       },
       "more than"},
  };
  for (const Reader& reader : kReaders) {
    const fs::path real = fs::path(SALON_DATA_DIR) / reader.real;
    EXPECT_EQ(reader.load(real.string()), "") << reader.name << ": the real file is taken";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + ", " + c.name);
      const fs::path path = dir / reader.real;
      fs::remove_all(path);
      c.make(path);
      const std::string error = reader.load(path.string());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      fs::remove_all(path);
    }
  }
  fs::remove_all(dir);
}

TEST(DataFileLimits, AKeyWrittenTwiceIsRefusedByItsName) {
  // The real files with one key written twice, where a publisher's copy and paste would.
  struct Case {
    const char* name;
    std::function<std::string()> error;  // what the reader says of the doubled text
    const char* key;                     // the key it must name
  };
  const std::string levels = text(fs::path(SALON_DATA_DIR) / "levels.json");
  const std::string decor = text(fs::path(SALON_DATA_DIR) / "decor.json");
  const std::string mediation = text(fs::path(SALON_DATA_DIR) / "mediation.json");
  const std::string remote = text(fs::path(SALON_DATA_DIR) / "remote_config.json");
  // Writes `key` a second time right after the first brace of the text.
  const auto doubled = [](const std::string& s, const std::string& key) {
    const std::size_t at = s.find("\"" + key + "\"");
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t end = s.find_first_of(",}", s.find(':', at));
    return s.substr(0, end) + ", " + s.substr(at, end - at) + s.substr(end);
  };
  const Case cases[] = {
      {"levels", [&] { return leveldata::parse(doubled(levels, "LvlClr"), "levels.json", {}).error; }, "LvlClr"},
      {"decor", [&] { return decordata::parse(doubled(decor, "price"), "decor.json").error; }, "price"},
      {"ad network", [&] { return mediationsettings::parse(doubled(mediation, "fillRate"), "mediation.json").error; }, "fillRate"},
      {"remote template",
       [&] { return remotetemplate::parse(doubled(remote, "valueType"), "remote_config.json", "android").error; },
       "valueType"},
  };
  for (const Case& c : cases) {
    const std::string error = c.error();
    EXPECT_NE(error.find(std::string(c.key) + "\" is written twice"), std::string::npos) << c.name << ": " << error;
  }
}

TEST(DataFileLimits, TheDoubledKeyIsNamedWithItsPlace) {
  struct Case {
    const char* text;
    const char* duplicate;  // "" for none
  };
  for (const Case c : {Case{R"({"a": 1, "b": 2})", ""}, Case{R"({"a": 1, "a": 2})", "a"},
                       Case{R"({"x": {"a": 1}, "y": {"a": 1}})", ""}, Case{R"({"x": {"y": [{"k": 1, "k": 2}]}})", "x.y.k"},
                       Case{R"([{"k": 1}, {"k": 2}])", ""}, Case{R"({"x": [1, {"k": 0}], "x": 2})", "x"},
                       Case{R"({"a": 1, "a")", "a"}, Case{"not json", ""}}) {
    const std::optional<std::string> found = engine::JsonKeys::firstDuplicate(c.text);
    EXPECT_EQ(found.value_or(""), c.duplicate) << c.text;
  }
}
