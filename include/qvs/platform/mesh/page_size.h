#pragma once

/// The exponent of the highest bit set in `n`; 0 for 0.
int power_of_2(unsigned n);

/// The page power for an array of `count` elements: the smallest whose page holds them all, but
/// no less than 16 elements and no more than 64 KiB. On request it also tells how many pages the
/// elements fill and how many slots of the last one are spare.
int best_page_power(int count, int element_size, int* pages = nullptr, int* spare = nullptr);
