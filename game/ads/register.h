// Registers the advertising components (the ad controller, the video-ad controller, the
// banner's scene hook and the video button) with the engine's type registry.
#pragma once

void RegisterAdsTypes();
