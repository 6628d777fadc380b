// The process's one pseudo-random source: a Mersenne Twister with a fixed seeding of its own,
// so that every run draws the same sequence.
#pragma once

// With a non-zero argument (NaN included): the next value of the sequence, 0 <= r < 1, a whole
// multiple of 2^-32. With zero: the last value again, without drawing. The first call seeds.
double random_draw(float x);
