#pragma once

/// Marks a constructor or a `become` that copies another object: `X copy(utCOPY, original)`.
enum utCopy : int { utCOPY };
