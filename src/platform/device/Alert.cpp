/*
 * Serves the notice plug-in to the Android bridge: a call by name runs the function registered
 * here, which ignores the activity and hands the text to Toast.
 */
#include "platform/device/Alert.h"

#include "platform/device/Toast.h"

namespace device {

AndroidRuntime::Class Alert::javaClass() {
  AndroidRuntime::Class c;
  c.methods.emplace("PrintString",
                    AndroidRuntime::Method{{AndroidRuntime::Type::Object, AndroidRuntime::Type::String},
                                           [](AndroidRuntime::Object&, const std::vector<AndroidRuntime::Value>& args) {
                                             // The runtime matches argument kinds before running
                                             // this, so args[1] holds a string and std::get cannot
                                             // throw.
                                             PrintString(std::get<std::string>(args[1]));
                                             return AndroidRuntime::Value{};
                                           }});
  return c;
}

void Alert::PrintString(const std::string& message) { Toast::show(message); }

}  // namespace device
