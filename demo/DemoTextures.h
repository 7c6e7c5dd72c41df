#pragma once
// Procedural pictures for the demo vehicle: small, few colours (so that
// paletted TEX can hold them), and easy to tell apart on screen.

#include <cstdint>
#include <functional>

#include "textures/Image.h"

using Rgba = std::array<uint8_t, 4>;

CImage Paint(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t x, uint32_t y)>& pixel);

// Body panels: a base colour with a band of two stripes and a darker sill.
CImage BodyPicture(const Rgba& base, const Rgba& stripe);
// The same body at night: dark paint with lit windows along the band.
CImage NightBodyPicture(const Rgba& base);
CImage GlassPicture(uint8_t alpha);
CImage TyrePicture();
CImage LightPicture(bool lit);
CImage MetalPicture();
// Gauge faces and the dash panel.
CImage DialPicture(const Rgba& face);
CImage PanelPicture();
