#pragma once

class qvGraphicalElement;

/// Whatever elements can be drawn into: a renderer draws each at once, a structure keeps it.
class qvDrawable {
public:
    virtual ~qvDrawable() = default;

    /// Draws the element, or keeps a copy of it.
    virtual void draw(const qvGraphicalElement& element) = 0;
    /// Draws the element, or keeps the element itself.
    virtual void draw(qvGraphicalElement* element) = 0;
};
