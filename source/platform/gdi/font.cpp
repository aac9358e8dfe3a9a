/*
 * Pairs a font request with the shared face found for it. When the lookup fails, create records
 * gdNO_FONT and returns null, so a font it does return holds a face that the name getters
 * dereference unchecked.
 */
#include <qvs/platform/gdi/font.h>

#include "fail.h"
#include "font_face.h"

std::shared_ptr<const gdFont> gdFont::create(const gdFontRequest& request) {
    std::shared_ptr<const gdFontFace> face = gdFontFace::find(request.face, request.italic);
    if (!face) {
        gd_fail(gdNO_FONT);
        return nullptr;
    }
    return std::shared_ptr<const gdFont>(new gdFont(request, std::move(face)));
}

gdFont::gdFont(const gdFontRequest& request, std::shared_ptr<const gdFontFace> face)
    : the_request(request), the_face(std::move(face)) {}

gdFont::~gdFont() = default;

const std::string& gdFont::face_name() const {
    return the_face->face_name();
}

const std::string& gdFont::family_name() const {
    return the_face->family_name();
}
