// Every road the README and the docs show is played by salon-sim as written, so that what a
// newcomer copies from a page runs. A road is a fenced block marked `sim`, or a shell block
// that feeds salon-sim a here-document (`salon-sim ARGS <<'END'` … `END`).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One road found in a page.
struct DocRoad {
  std::string page;    // path under the project, e.g. docs/SIM.md
  int line = 0;        // line of its opening fence
  std::string args;    // salon-sim's arguments as the page gives them (a here-document's)
  std::string script;  // the commands
};

// A road names itself by where it is written.
void PrintTo(const DocRoad& road, std::ostream* out) { *out << road.page << ":" << road.line; }

fs::path projectRoot() { return fs::path(SALON_TESTS_DIR).parent_path(); }

// The pages a newcomer reads: the README and every page under docs/.
std::vector<fs::path> pages() {
  std::vector<fs::path> found{projectRoot() / "README.md"};
  for (const auto& entry : fs::directory_iterator(projectRoot() / "docs"))
    if (entry.path().extension() == ".md") found.push_back(entry.path());
  std::sort(found.begin() + 1, found.end());
  return found;
}

// Drops a leading and trailing run of spaces.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The roads of one page, in order.
std::vector<DocRoad> roadsOf(const fs::path& page) {
  std::vector<DocRoad> roads;
  std::ifstream in(page);
  const std::string name = fs::relative(page, projectRoot()).string();
  std::string line;
  int number = 0;
  bool inFence = false, inHereDoc = false;
  std::string language;
  DocRoad road;
  while (std::getline(in, line)) {
    ++number;
    const std::string text = trimmed(line);
    if (text.rfind("```", 0) == 0) {
      if (!inFence) {
        inFence = true;
        language = text.substr(3);
        road = DocRoad{name, number, "", ""};
      } else {
        if (language == "sim") roads.push_back(road);
        inFence = inHereDoc = false;
      }
      continue;
    }
    if (!inFence) continue;
    if (language == "sim") {
      road.script += line + "\n";
    } else if (inHereDoc) {
      if (text == "END")
        roads.push_back(road), inHereDoc = false;
      else
        road.script += line + "\n";
    } else if (const auto sim = text.find("salon-sim "); sim != std::string::npos && text.ends_with("<<'END'")) {
      road = DocRoad{name, number, trimmed(text.substr(sim + 10, text.size() - 7 - sim - 10)), ""};
      inHereDoc = true;
    }
  }
  return roads;
}

std::vector<DocRoad> everyRoad() {
  std::vector<DocRoad> all;
  for (const fs::path& page : pages())
    for (DocRoad& road : roadsOf(page)) all.push_back(std::move(road));
  return all;
}

// salon-sim's arguments for a road: the page's own, with the data folder moved into `scratch`
// and a fresh start, so roads never share what they keep.
std::string argumentsFor(const DocRoad& road, const fs::path& scratch) {
  std::istringstream words(road.args);
  std::string word, args = "--fresh --data-dir '" + scratch.string() + "'";
  while (words >> word) {
    if (word == "--data-dir") {
      words >> word;
      continue;
    }
    if (word != "--fresh") args += " " + word;
  }
  return args;
}

class DocExamples : public ::testing::TestWithParam<DocRoad> {};

TEST(DocExamplesFound, ThePagesShowRoads) {
  // The pages that teach the script language show at least the README's road and the
  // language's own example; a page whose fences lost their `sim` mark would drop out silently.
  const auto roads = everyRoad();
  const auto count = [&](const std::string& page) {
    return std::count_if(roads.begin(), roads.end(), [&](const DocRoad& r) { return r.page == page; });
  };
  EXPECT_GE(count("README.md"), 1);
  EXPECT_GE(count("docs/SIM.md"), 1);
}

TEST_P(DocExamples, RunsAsWritten) {
  const DocRoad& road = GetParam();
  const fs::path dir = uniqueTempFolder("doc-road-" + std::to_string(road.line));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "road.sim", log = dir / "road.log";
  std::ofstream(script) << road.script;
  const std::string command = std::string("'") + SALON_SIM_EXE + "' " + argumentsFor(road, dir / "data") + " --script '" +
                              script.string() + "' >'" + log.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream output;
  output << in.rdbuf();
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
      << road.page << ":" << road.line << " does not run as written:\n" << output.str();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Pages, DocExamples, ::testing::ValuesIn(everyRoad()),
                         [](const ::testing::TestParamInfo<DocRoad>& info) {
                           std::string name = info.param.page + "_line_" + std::to_string(info.param.line);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
