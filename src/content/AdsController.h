#pragma once

namespace content {

// The ad controller as the splash holds it: its settings, the remote settings component, the
// loading cover with its two close buttons, the no-ad notice, the banner's backdrop and the
// first-run cover, all on a canvas above every other. A scene that carries one while another
// already lives gets a copy that removes itself.
void buildAdsController();

}  // namespace content
