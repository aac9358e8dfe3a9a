#pragma once

/// \file
/// The frame-aged caches that keep OpenGL textures alive across redraws: client pixels by image
/// and setting, shared by the drivers of one GL generation, and GL texture names by texture
/// image, one cache for each driver's context.

#include <qvs/base/handle.h>
#include <qvs/base/instance_counter.h>
#include <qvs/driver/opengl/gl_texture_image.h>
#include <qvs/platform/utility/string.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <unordered_map>
#include <vector>

/// The key and value of the texture-image cache: an image, the settings that shape its pixels,
/// and the texture image made of them.
class qvOGLTexImageCacheItem {
public:
    /// Holds a reference on the image and copies its name and transparent background, and the
    /// texture's wrap and format. The texture is read only until the texture image is built.
    qvOGLTexImageCacheItem(qvVellImage* image, const qvTexture* texture, int edge_opacity,
                           int allow_npot);
    qvOGLTexImageCacheItem(const qvOGLTexImageCacheItem&) = delete;
    qvOGLTexImageCacheItem& operator=(const qvOGLTexImageCacheItem&) = delete;
    ~qvOGLTexImageCacheItem();

    /// Built on the first request, and again on the first after the image's pixels changed.
    qvOGLTexImage* texture_image();
    /// Lets go of a texture image made of pixels that have changed since, so that the next
    /// request builds one of the texture from the pixels as they are.
    void follow_pixels(const qvTexture& texture);
    qvVellImage* vell_image() const { return the_image; }
    const utString& image_name_when_given() const { return the_image_name; }
    std::int32_t frame_number() const { return the_frame_number; }
    void frame_number(std::int32_t frame) { the_frame_number = frame; }
    int edge_opacity() const { return the_edge_opacity; }
    /// Whether the texture image holds contents that exist only in GL.
    int is_render_texture() const { return the_render_texture; }

    /// Same image object, name, edge opacity, transparent background, wrap and format.
    bool operator==(const qvOGLTexImageCacheItem& other) const;
    /// Whether an item made of these would equal this one.
    bool matches(const qvVellImage* image, const qvTexture& texture, int edge_opacity) const;
    void print(std::ostream& out) const;

private:
    qvVellImage* the_image;
    utString the_image_name;
    const qvTexture* the_texture;
    std::int32_t the_frame_number = 0;
    qvOGLTexImage* the_tex_image = nullptr;
    /// The stamp of the pixels that the texture image was made of.
    std::uint64_t the_pixels_version = 0;
    qvTextureWrapType the_wrap_type;
    qvTextureImageFormat the_format;
    gsTransparentBackground the_background;
    int the_edge_opacity;
    int the_allow_npot;
    int the_render_texture;
};

/// Texture images by image and setting, made again once the image's pixels have changed. Entries
/// not looked up for more than N frames are dropped, every N-th frame, once only the cache holds
/// their image or the image has been renamed.
class qvOGLTexImageCache {
public:
    qvOGLTexImageCache(int n_unused_frames, int allow_npot);
    qvOGLTexImageCache(const qvOGLTexImageCache&) = delete;
    qvOGLTexImageCache& operator=(const qvOGLTexImageCache&) = delete;
    ~qvOGLTexImageCache();

    /// The texture image of layer `image` of the texture, built on first use; valid while the
    /// caller draws the current frame.
    qvOGLTexImage* texture_image(qvVellImage* image, const qvTexture& texture, int edge_opacity);
    void start_frame();
    void end_frame();
    /// Empties the cache, but for render textures whose image is still held outside it: their
    /// contents exist only in GL.
    void clear();
    int num_images() const { return int(the_set.size()); }
    std::int32_t frame_number() const { return the_frame_number; }
    void print(std::ostream& out) const;

private:
    /// Whether someone beside the cache holds the item's image.
    bool held_outside(const qvOGLTexImageCacheItem& item) const;
    void remove(const qvVellImage* image, const qvOGLTexImageCacheItem* item);

    std::unordered_multimap<const qvVellImage*, std::unique_ptr<qvOGLTexImageCacheItem>> the_set;
    std::unordered_map<const qvVellImage*, int> the_image_counts;
    std::int32_t the_n_unused_frames;
    int the_in_frame = 0;
    std::int32_t the_frame_number = 0;
    int the_allow_npot;
};

/// A GL texture name made in one context for one texture image.
class qvOGLTexObject {
public:
    QV_COUNT_INSTANCES(qvOGLTexObject);

    /// Holds a reference on the texture image and generates a GL name, in the current context.
    explicit qvOGLTexObject(qvOGLTexImage* image);
    qvOGLTexObject(const qvOGLTexObject&) = delete;
    qvOGLTexObject& operator=(const qvOGLTexObject&) = delete;
    /// Deletes the GL name, unless it has been lost.
    ~qvOGLTexObject();

    qvOGLTexImage* texture_image() const { return the_tex_image; }
    unsigned int texture_object() const { return the_texture_object; }
    /// The texture unit on which the object was last loaded; -1 for none, -2 for a framebuffer
    /// attachment.
    std::int32_t bound_physical_texture_unit() const { return the_physical_texture_unit; }
    void bound_physical_texture_unit(std::int32_t unit) { the_physical_texture_unit = unit; }
    /// The GL filter last given to the object; 0 for none.
    unsigned int filter() const { return the_filter; }
    void filter(unsigned int filter) { the_filter = filter; }
    /// Forgets the name, for a context that has gone.
    void lose_texture_object() { the_texture_object = 0; }
    void print(std::ostream& out) const;

private:
    qvOGLTexImage* the_tex_image;
    unsigned int the_texture_object = 0;
    std::int32_t the_physical_texture_unit = -1;
    unsigned int the_filter = 0;
};

/// A texture object and the frame of its last lookup. The cache shares the object with the
/// display lists that bind it, which keep it, name and all, for as long as they live.
class qvOGLTexObjectCacheItem {
public:
    explicit qvOGLTexObjectCacheItem(std::shared_ptr<qvOGLTexObject> object)
        : the_object(std::move(object)) {}

    qvOGLTexObject* texture_object() const { return the_object.get(); }
    const std::shared_ptr<qvOGLTexObject>& shared_object() const { return the_object; }
    /// Whether a display list holds the object too.
    bool held_elsewhere() const { return the_object.use_count() > 1; }
    std::int32_t frame_number() const { return the_frame_number; }
    void frame_number(std::int32_t frame) { the_frame_number = frame; }
    void print(std::ostream& out) const;

private:
    std::shared_ptr<qvOGLTexObject> the_object;
    std::int32_t the_frame_number = 0;
};

/// The texture objects of one driver's context, by texture image. Entries not looked up for more
/// than N frames whose texture image only they hold, and that no display list holds, are deleted
/// every N-th frame; after more than 10 such evictions the cache empties itself, but for render
/// textures still in use and objects that lists hold.
class qvOGLTexObjectCache {
public:
    static constexpr int evictions_before_clear = 10;

    /// With a group of buffer sets (`jx_gl_vbo_share_group`), the GL name of an object that a
    /// display list kept after the cache let it go is deleted through the group, in one of its
    /// contexts; with 0 the last holder deletes it in whatever context is current.
    explicit qvOGLTexObjectCache(int n_unused_frames, int group = 0);
    qvOGLTexObjectCache(const qvOGLTexObjectCache&) = delete;
    qvOGLTexObjectCache& operator=(const qvOGLTexObjectCache&) = delete;
    /// Forgets the GL names rather than deleting them: the context may be gone.
    ~qvOGLTexObjectCache();

    /// The object for the texture image, made on first use; the driver's context must be current.
    qvOGLTexObject* texture_object(qvOGLTexImage* tex_image);
    /// The same, for a holder that keeps the object beyond the cache.
    const std::shared_ptr<qvOGLTexObject>& shared_texture_object(qvOGLTexImage* tex_image);
    void start_frame();
    void end_frame();
    /// Lets go of every object, forgetting their GL names first when `lose` is set; objects that
    /// display lists hold keep their names for them.
    void clear(int lose);
    int num_objects() const { return int(the_objects.size()); }
    std::int32_t evictions() const { return the_n_evictions; }
    void print(std::ostream& out) const;

private:
    /// The clear after too many evictions, sparing render textures still held.
    void clear_unused();

    std::unordered_map<const qvOGLTexImage*, std::unique_ptr<qvOGLTexObjectCacheItem>> the_objects;
    std::int32_t the_n_unused_frames;
    int the_in_frame = 0;
    std::int32_t the_frame_number = 0;
    std::int32_t the_n_evictions = 0;
    int the_group;
};
