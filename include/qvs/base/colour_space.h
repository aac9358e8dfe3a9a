#pragma once

/// \file
/// Conversions between colour models, on arrays of three components. Hues are in degrees and
/// everything else runs from 0 to 1, but nothing is clamped. Input and output may be one array.

/// From hue, lightness and saturation.
void gshls_to_rgb(const double* hls, double* rgb);
/// From hue, saturation and value.
void gshsv_to_rgb(const double* hsv, double* rgb);

/// The hue is below 360, and 0 for a grey.
void gsrgb_to_hls(const double* rgb, double* hls);
void gsrgb_to_hsv(const double* rgb, double* hsv);

/// One channel of an HLS colour: a ramp between `low` and `high` over a hue given in turns.
double gsvalue_rgb(double low, double high, double hue);

/// The index of the largest of three values; the first of them on a tie.
int gsmaximum(const double* values);

void gsfill_cube(double* cube, double first, double second, double third);

/// Between 0xRRGGBB and three bytes.
void gsint24_to_rgb(int value, unsigned char* rgb);
int gsrgb_to_int24(const unsigned char* rgb);
