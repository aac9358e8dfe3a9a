#pragma once

/// Marks a constructor that interprets its argument instead of storing it: `X x(utCONVERT, text)`.
enum utConvert : int { utCONVERT };
