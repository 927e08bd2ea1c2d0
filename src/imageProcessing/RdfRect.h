// SPDX-License-Identifier: Apache-2.0
#pragma once

// A rectangle in device pixels; right and bottom are exclusive.
class RdfRect {
public:
    RdfRect() : left(0), top(0), right(0), bottom(0) {}
    RdfRect(int left_, int top_, int right_, int bottom_)
        : left(left_), top(top_), right(right_), bottom(bottom_) {}

    int left;
    int top;
    int right;
    int bottom;
};
