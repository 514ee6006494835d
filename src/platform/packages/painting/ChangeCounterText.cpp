/*
 * Turns a counter's pixel counts into a whole percentage and writes it into the Text widget
 * through the format, doing so only when either has changed.
 */
#include "platform/packages/painting/ChangeCounterText.h"

#include <charconv>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/ChangeCounter.h"

namespace paint {

void ChangeCounterText::update() {
  const ChangeCounter* source = counter.get();
  if (!source) return;
  if (!text_) text_ = gameObject().getComponent<engine::Text>();
  engine::Text* widget = text_.get();
  if (!widget) return;
  // Whole percent, rounded down, from the pixel counts so that a full mask reads exactly 100.
  const int mask = source->maskPixels();
  // 100LL makes the product 64-bit: a mask of 8192 by 4096 pixels times 100 would overflow int.
  // 199 of 200 pixels reads 99.
  const int share = mask > 0 ? int(100LL * source->matchingPixels() / mask) : 0;
  // Compared with the last values written, not with the widget, so text set elsewhere stays until
  // the share or format changes.
  if (share == shown_ && format == shownFormat_) return;
  shown_ = share;
  shownFormat_ = format;
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, share).ptr;
  const std::string_view number(digits, std::size_t(end - digits));
  std::string& out = widget->text;
  out.clear();
  // Copies the text up to each mark, then the number: "{0} of {0}" at 42 becomes "42 of 42".
  for (std::size_t at = 0; at < format.size();) {
    const std::size_t mark = format.find("{0}", at);
    out.append(format, at, mark == std::string::npos ? std::string::npos : mark - at);
    if (mark == std::string::npos) break;
    out.append(number);
    at = mark + 3;
  }
}

static const bool registered = engine::reflect::type<ChangeCounterText>("ChangeCounterText")
                                   .field("counter", &ChangeCounterText::counter)
                                   .field("format", &ChangeCounterText::format)
                                   .done();

}  // namespace paint
