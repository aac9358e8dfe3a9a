/*
 * Keeps the GL side of textures between frames in two caches. The first maps an image, with the
 * texture settings that shape its pixels, to a texture image; the second maps a texture image to a
 * GL texture object. Both stamp an entry with the frame number when it is asked for and sweep old
 * ones in end_frame, every the_n_unused_frames frames. A texture object holds a reference to its
 * texture image, so the image cache can let go first.
 */
#include <qvs/driver/opengl/gl_texture_caches.h>

#include <qvs/platform/window/vbo.h>

#include <GL/glew.h>

#include <cstring>
#include <iostream>

// Name, wrap, format and background are taken as they stand now, so matches can tell later that
// the image or texture has changed. The image is held until the item goes; the texture pointer is
// only borrowed for the first build.
qvOGLTexImageCacheItem::qvOGLTexImageCacheItem(qvVellImage* image, const qvTexture* texture,
                                               int edge_opacity, int allow_npot)
    : the_image(image), the_image_name(image->name()), the_texture(texture),
      the_wrap_type(texture->wrap()), the_format(texture->texture_image_format()),
      the_background(image->transparent_background()), the_edge_opacity(edge_opacity),
      the_allow_npot(allow_npot), the_render_texture(texture->is_render_texture()) {
    the_image->reference();
}

qvOGLTexImageCacheItem::~qvOGLTexImageCacheItem() {
    if (the_tex_image)
        the_tex_image->unreference();
    the_image->unreference();
}

qvOGLTexImage* qvOGLTexImageCacheItem::texture_image() {
    if (!the_tex_image) {
        // Recorded so that follow_pixels can see a later change of the pixels.
        the_pixels_version = the_image->pixels_version().value();
        the_tex_image = new qvOGLTexImage(the_image, the_texture, the_edge_opacity, the_allow_npot);
        the_tex_image->reference();
        // The texture is needed only for the build; clearing the pointer keeps the item from using
        // one that may be gone later.
        the_texture = nullptr;
    }
    return the_tex_image;
}

void qvOGLTexImageCacheItem::follow_pixels(const qvTexture& texture) {
    // A render texture's contents are made in GL, whatever the image holds.
    if (!the_tex_image || the_render_texture ||
        the_pixels_version == the_image->pixels_version().value())
        return;
    // The texture objects that hold the old texture image keep it, and age out with it.
    the_tex_image->unreference();
    the_tex_image = nullptr;
    // texture_image will build anew and needs a texture again, as the pointer was cleared after
    // the first build.
    the_texture = &texture;
}

bool qvOGLTexImageCacheItem::operator==(const qvOGLTexImageCacheItem& other) const {
    // The format shapes the pixels too: an RGB and an RGBA texture of one image differ in alpha.
    return the_image == other.the_image && the_image_name == other.the_image_name &&
           the_edge_opacity == other.the_edge_opacity &&
           the_background.equal(other.the_background) && the_wrap_type == other.the_wrap_type &&
           the_format == other.the_format;
}

bool qvOGLTexImageCacheItem::matches(const qvVellImage* image, const qvTexture& texture,
                                     int edge_opacity) const {
    // Compares the stored name with the image's present one, so a renamed image gets a new item
    // instead of its old pixels.
    return the_image == image && std::strcmp(the_image_name.c_str(), image->name()) == 0 &&
           the_edge_opacity == edge_opacity &&
           the_background.equal(image->transparent_background()) &&
           the_wrap_type == texture.wrap() && the_format == texture.texture_image_format();
}

void qvOGLTexImageCacheItem::print(std::ostream& out) const {
    out << "qvOGLTexImageCacheItem {\n";
    the_image->print(out, 0);
    out << "  the_frame_number = " << the_frame_number << '\n'
        << "  the_tex_image = " << static_cast<const void*>(the_tex_image) << '\n'
        << "}\n";
}

qvOGLTexImageCache::qvOGLTexImageCache(int n_unused_frames, int allow_npot)
    : the_n_unused_frames(n_unused_frames), the_allow_npot(allow_npot) {}

qvOGLTexImageCache::~qvOGLTexImageCache() = default;

qvOGLTexImage* qvOGLTexImageCache::texture_image(qvVellImage* image, const qvTexture& texture,
                                                 int edge_opacity) {
    qvOGLTexImageCacheItem* item = nullptr;
    // One image may have several items, one for each mix of name, wrap, format, background and
    // edge opacity.
    const auto [first, last] = the_set.equal_range(image);
    for (auto at = first; at != last && !item; ++at) {
        if (at->second->matches(image, texture, edge_opacity))
            item = at->second.get();
    }
    if (!item) {
        auto made =
            std::make_unique<qvOGLTexImageCacheItem>(image, &texture, edge_opacity, the_allow_npot);
        item = made.get();
        the_set.emplace(image, std::move(made));
        ++the_image_counts[image];
    }
    item->frame_number(the_frame_number);
    // This must come before texture_image, which would otherwise return the image built from old
    // pixels.
    item->follow_pixels(texture);
    return item->texture_image();
}

void qvOGLTexImageCache::start_frame() {
    ++the_frame_number;
    the_in_frame = 1;
}

bool qvOGLTexImageCache::held_outside(const qvOGLTexImageCacheItem& item) const {
    const auto count = the_image_counts.find(item.vell_image());
    const int held = count == the_image_counts.end() ? 0 : count->second;
    // Each item holds its image once: with two items, a count of 3 means that someone else holds
    // it too, and 2 that nobody does.
    return item.vell_image()->reference_count() > held;
}

void qvOGLTexImageCache::remove(const qvVellImage* image, const qvOGLTexImageCacheItem* item) {
    const auto count = the_image_counts.find(image);
    if (count != the_image_counts.end() && --count->second <= 0)
        the_image_counts.erase(count);
    const auto [first, last] = the_set.equal_range(image);
    for (auto at = first; at != last; ++at) {
        if (at->second.get() == item) {
            // Erasing may drop the last hold on the image, so neither pointer is used after this.
            the_set.erase(at);
            return;
        }
    }
}

void qvOGLTexImageCache::end_frame() {
    the_in_frame = 0;
    if (the_n_unused_frames <= 0 || the_frame_number % the_n_unused_frames != 0 || the_set.empty())
        return;
    std::vector<std::pair<const qvVellImage*, const qvOGLTexImageCacheItem*>> old;
    for (const auto& [image, item] : the_set) {
        // With 10 unused frames, sweeps come at frames 10, 20 and 30. An item last used at frame
        // 10 is exactly 10 old at 20 and stays; it can go at 30.
        if (the_frame_number - item->frame_number() <= the_n_unused_frames)
            continue;
        // A renamed image can no longer match this item, so it goes even while others hold the
        // image.
        const bool renamed = item->image_name_when_given() != utString(item->vell_image()->name());
        if (!held_outside(*item) || renamed)
            old.emplace_back(image, item.get());
    }
    // Removal waits until the walk is over, as it changes the_set.
    for (const auto& [image, item] : old)
        remove(image, item);
}

void qvOGLTexImageCache::clear() {
    std::vector<std::pair<const qvVellImage*, const qvOGLTexImageCacheItem*>> gone;
    for (const auto& [image, item] : the_set) {
        // Render textures with an outside holder stay, since rebuilding from the image could not
        // bring back what GL drew.
        if (!(item->is_render_texture() && held_outside(*item)))
            gone.emplace_back(image, item.get());
    }
    for (const auto& [image, item] : gone)
        remove(image, item);
}

void qvOGLTexImageCache::print(std::ostream& out) const {
    out << "qvOGLTexImageCache {\n"
        << "  the_n_unused_frames = " << the_n_unused_frames << '\n'
        << "  the_in_frame = " << the_in_frame << '\n'
        << "  the_frame_number = " << the_frame_number << '\n'
        << "  the_set.size = " << the_set.size() << '\n';
    for (const auto& entry : the_set)
        entry.second->print(out);
    out << "}\n";
}

qvOGLTexObject::qvOGLTexObject(qvOGLTexImage* image) : the_tex_image(image) {
    the_tex_image->reference();
    GLuint name = 0;
    glGenTextures(1, &name);
    the_texture_object = name;
}

qvOGLTexObject::~qvOGLTexObject() {
    // A name of 0 means that it was lost or already passed to the group, so no GL call is made.
    if (the_texture_object) {
        const GLuint name = the_texture_object;
        glDeleteTextures(1, &name);
    }
    the_tex_image->unreference();
}

void qvOGLTexObject::print(std::ostream& out) const {
    out << "qvOGLTexObject {\n"
        << "  the_tex_image = " << static_cast<const void*>(the_tex_image) << '\n'
        << "  the_texture_object = " << the_texture_object << '\n'
        << "  the_physical_texture_unit = " << the_physical_texture_unit << '\n'
        << "}\n";
}

void qvOGLTexObjectCacheItem::print(std::ostream& out) const {
    out << "qvOGLTexObjectCacheItem {\n"
        << "  the_frame_number = " << the_frame_number << '\n';
    the_object->print(out);
    out << "}\n";
}

namespace {

void delete_texture_names(int n, const unsigned int* names) {
    glDeleteTextures(n, names);
}

/// Deletes a texture object whose last holder let it go: its name goes through its group, which
/// deletes it at once in a context of the group and otherwise when one is next current.
struct GroupRelease {
    int group;
    void operator()(qvOGLTexObject* object) const {
        // Group 0 means no group; the destructor then deletes the name itself. Otherwise the
        // object must lose the name once the group has it, or it would be deleted twice.
        if (group != 0 && object->texture_object() != 0) {
            jx_gl_vbo_release(group, delete_texture_names, {object->texture_object()});
            object->lose_texture_object();
        }
        delete object;
    }
};

} // namespace

qvOGLTexObjectCache::qvOGLTexObjectCache(int n_unused_frames, int group)
    : the_n_unused_frames(n_unused_frames), the_group(group) {}

qvOGLTexObjectCache::~qvOGLTexObjectCache() {
    if (!the_objects.empty())
        clear(1);
}

qvOGLTexObject* qvOGLTexObjectCache::texture_object(qvOGLTexImage* tex_image) {
    return shared_texture_object(tex_image).get();
}

const std::shared_ptr<qvOGLTexObject>&
qvOGLTexObjectCache::shared_texture_object(qvOGLTexImage* tex_image) {
    auto& item = the_objects[tex_image];
    // A new entry starts null. The object holds tex_image, so the key stays valid as long as the
    // entry does.
    if (!item)
        item = std::make_unique<qvOGLTexObjectCacheItem>(std::shared_ptr<qvOGLTexObject>(
            new qvOGLTexObject(tex_image), GroupRelease{the_group}));
    item->frame_number(the_frame_number);
    return item->shared_object();
}

void qvOGLTexObjectCache::start_frame() {
    ++the_frame_number;
    the_in_frame = 1;
}

void qvOGLTexObjectCache::end_frame() {
    if (the_n_unused_frames > 0 && the_frame_number % the_n_unused_frames == 0 &&
        !the_objects.empty()) {
        std::vector<const qvOGLTexImage*> old;
        for (const auto& [image, item] : the_objects) {
            // The texture object itself accounts for one reference, so a count of 2 or more means
            // that something else, such as the image cache, still wants the texture image.
            if (the_frame_number - item->frame_number() > the_n_unused_frames &&
                image->reference_count() < 2 && !item->held_elsewhere())
                old.push_back(image);
        }
        for (const qvOGLTexImage* image : old)
            the_objects.erase(image);
        the_n_evictions += std::int32_t(old.size());
    }
    // Evictions add up over the sweeps; past the limit, everything that clear_unused may drop
    // goes, whatever its age, and the count starts again.
    if (the_n_evictions > evictions_before_clear)
        clear_unused();
    the_in_frame = 0;
}

void qvOGLTexObjectCache::clear_unused() {
    // A render texture's contents live only in GL; while the image cache still holds its texture
    // image, someone may draw it again.
    for (auto at = the_objects.begin(); at != the_objects.end();) {
        const qvOGLTexImage* image = at->first;
        if ((image->is_render_texture() && image->reference_count() >= 2) ||
            at->second->held_elsewhere())
            ++at;
        else
            at = the_objects.erase(at);
    }
    the_n_evictions = 0;
}

void qvOGLTexObjectCache::clear(int lose) {
    if (lose) {
        // Losing the name keeps the deleter from making GL calls. Objects held elsewhere keep
        // theirs, since the holder may still draw with them.
        for (const auto& entry : the_objects)
            if (!entry.second->held_elsewhere())
                entry.second->texture_object()->lose_texture_object();
    }
    the_objects.clear();
    the_n_evictions = 0;
}

void qvOGLTexObjectCache::print(std::ostream& out) const {
    out << "qvOGLTexObjectCache {\n"
        << "  the_n_unused_frames = " << the_n_unused_frames << '\n'
        << "  the_in_frame = " << the_in_frame << '\n'
        << "  the_frame_number = " << the_frame_number << '\n'
        << "  the_objects.size = " << the_objects.size() << '\n';
    for (const auto& entry : the_objects)
        entry.second->print(out);
    out << "}\n";
}
