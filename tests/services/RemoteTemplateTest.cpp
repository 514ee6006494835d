// Reading the remote configuration template: which value a device gets, and which templates
// are refused whole (so the values in force stay).
#include <gtest/gtest.h>

#include <string>

#include "platform/services/RemoteTemplate.h"

using remotetemplate::parse;

namespace {

// The two orders differ on purpose: "conditions" lists ios_devices before phones, while
// banner_ad_retry_delay lists phones first. Both hold on ios, so the expected 40 shows that the
// order of "conditions" decides, not the order inside conditionalValues.
const char* kTemplate = R"({
  "conditions": [
    {"name": "ios_devices", "expression": "device.os == 'ios'"},
    {"name": "phones", "expression": "device.os in ['ios', 'android']"},
    {"name": "testers", "expression": "app.userProperty['tester'] == 'yes'"}
  ],
  "parameters": {
    "show_banner_ad": {"defaultValue": {"value": "true"}, "conditionalValues": {"ios_devices": {"value": "false"}}, "valueType": "BOOLEAN"},
    "banner_ad_retry_delay": {"defaultValue": {"value": "20"}, "conditionalValues": {"phones": {"value": "30"}, "ios_devices": {"value": "40"}}, "valueType": "NUMBER"},
    "only_testers": {"conditionalValues": {"testers": {"value": "x"}}, "valueType": "STRING"},
    "in_app": {"defaultValue": {"useInAppDefault": true}, "valueType": "STRING"}
  },
  "parameterGroups": {
    "ios": {"parameters": {"ios_show_banner_ad": {"defaultValue": {"value": "true"}, "valueType": "BOOLEAN"}}}
  }
})";

}  // namespace

TEST(RemoteTemplate, EachDeviceGetsTheFirstConditionThatHoldsInPriorityOrder) {
  struct Case {
    const char* os;
    const char* banner;
    const char* delay;
  };
  // For the delay, android fails ios_devices but meets phones and gets 30, ios meets both and gets
  // 40, and desktop meets neither and falls back to the default 20.
  for (const Case& c : {Case{"android", "true", "30"}, Case{"ios", "false", "40"}, Case{"desktop", "true", "20"}}) {
    SCOPED_TRACE(c.os);
    const auto result = parse(kTemplate, "remote_config.json", c.os);
    // A failed ASSERT leaves the whole test, so the remaining systems are not tried; going on
    // would make at() throw on a missing key.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.values.at("show_banner_ad"), c.banner);
    EXPECT_EQ(result.values.at("banner_ad_retry_delay"), c.delay);
    EXPECT_EQ(result.values.at("ios_show_banner_ad"), "true") << "grouped parameters count too";
    // This parameter has no defaultValue, so when its one condition is false no entry is made at
    // all, not even an empty one.
    EXPECT_FALSE(result.values.contains("only_testers")) << "a condition on anything but device.os is false";
    EXPECT_FALSE(result.values.contains("in_app")) << "no value applies: left to the game's default";
  }
}

TEST(RemoteTemplate, DamagedOrHostileTemplatesAreRefusedNamingWhere) {
  const std::string huge(20000, 'x');
  std::string manyKeys = R"({"parameters": {)";
  // Every key is distinct (k0 to k1499), so the count limit is what refuses this template and not
  // the check for duplicates.
  for (int i = 0; i < 1500; ++i) {
    manyKeys += i ? ",\"k" : "\"k";
    manyKeys += std::to_string(i);
    manyKeys += R"(": {"defaultValue": {"value": "1"}})";
  }
  manyKeys += "}}";
  // The brackets balance, so the text is well-formed JSON and only its depth can be the reason for
  // refusal.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // The texts are owned strings because some rows are joined at run time; a const char* into such
  // a temporary would dangle.
  struct Case {
    std::string text;
    std::string mentions;
  };
  const Case cases[] = {
      {"{\"parameters\": ", "not valid JSON"},
      {"[]", "not an object"},
      {R"({"parameters": {"a": {"defaultValue": {"value": "ten"}, "valueType": "NUMBER"}}})", "parameter \"a\""},
      {R"({"parameters": {"a": {"defaultValue": {"value": "False"}, "valueType": "BOOLEAN"}}})", "BOOLEAN"},
      {R"({"parameters": {"a": {"defaultValue": {"value": 5}}}})", "field \"value\" is not a text"},
      {R"({"parameters": {"a": {"defaultValue": {"value": "1"}, "valueType": 3}}})", "field \"valueType\""},
      {R"({"parameters": {"a": {"conditionalValues": {"nobody": {"value": "1"}}}}})", "unknown condition \"nobody\""},
      {R"({"conditions": [{"name": "x"}]})", "field \"expression\""},
      {R"({"parameters": {"a": {"defaultValue": {"value": ")" + huge + R"("}}}})", "more than 16384"},
      {manyKeys, "more than 1000 parameters"},
      {deep, "nests deeper"},
      {R"({"parameters": {"a": {"defaultValue": {"value": "1"}}}, "parameterGroups": {"g": {"parameters": {"a": {"defaultValue": {"value": "2"}}}}}})", "defined twice"},
  };
  for (const Case& c : cases) {
    const auto result = parse(c.text, "remote_config.json", "android");
    EXPECT_FALSE(result.ok()) << c.mentions;
    // The prefix is the name given as parse's second argument.
    EXPECT_NE(result.error.find("remote_config.json: "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    // Refusal is all or nothing: even the template with 1500 well-formed parameters leaves none of
    // them behind.
    EXPECT_TRUE(result.values.empty());
  }
}

TEST(RemoteTemplate, ConditionsOnTheOperatingSystem) {
  using remotetemplate::conditionHolds;
  EXPECT_TRUE(conditionHolds("device.os == 'ios'", "ios"));
  // Outer spaces and double quotes are accepted as well.
  EXPECT_TRUE(conditionHolds(" device.os == \"ios\" ", "ios"));
  EXPECT_FALSE(conditionHolds("device.os == 'ios'", "android"));
  EXPECT_TRUE(conditionHolds("device.os != 'ios'", "android"));
  EXPECT_TRUE(conditionHolds("device.os in ['android', 'ios']", "ios"));
  EXPECT_FALSE(conditionHolds("device.os in ['android']", "ios"));
  // The first comparison alone holds on ios, so a reader that stopped at && would wrongly answer
  // true.
  EXPECT_FALSE(conditionHolds("device.os == 'ios' && app.version == '1'", "ios")) << "anything else is false";
  EXPECT_FALSE(conditionHolds("device.language == 'en'", "ios"));
}
