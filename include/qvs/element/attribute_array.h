#pragma once

#include <qvs/base/instance_counter.h>
#include <qvs/element/attributes.h>
#include <qvs/element/shader_program.h>

#include <array>
#include <concepts>
#include <vector>

class qvLightSetIndex;
class qvLightState;
class qvTexture;
class qvTextureCoordGen;
class qvTextureFlag;

/// One current attribute for every attribute type: the system's defaults, or the state that a
/// renderer starts from.
///
/// A slot names the very object that was set; nothing is copied. Every attribute type that the
/// element store holds when the array is made has a generic slot, found by its attribute index,
/// and a built-in type also a typed one; the texture types have one of these for each unit 0 to 9.
/// A counted array holds one reference for every slot that names an object, so an object set
/// through its typed setter, which stands in both slots of its type, gains two.
class qvAttributeArray : public qvBase {
public:
    QV_COUNT_INSTANCES(qvAttributeArray);

    /// With `defaults`, every built-in type starts at its default. Otherwise `query` makes the
    /// default of a type when it is first asked for it. With `counted` the array holds references.
    qvAttributeArray(int defaults, int counted);
    /// Shares the objects that the other array answers.
    qvAttributeArray(const qvAttributeArray& other, int counted);
    qvAttributeArray(const qvAttributeArray&) = delete;
    qvAttributeArray& operator=(const qvAttributeArray&) = delete;
    ~qvAttributeArray() override;

    /// Lets go of what the array holds, then shares the objects that `other.query` answers.
    /// Copying an array from itself changes nothing.
    void copy(const qvAttributeArray& other, int counted);

    /// Puts the attribute into the slots of its type. It must be of a registered attribute type;
    /// a texture attribute of a unit outside 0 to 9, whose code is another type's, is ignored.
    void set(qvGraphicalAttribute* attribute);
    /// The attribute of a type: the one set, else its default, which from then on stays in the
    /// array; null for a type that is no attribute or has no slot here.
    const qvGraphicalAttribute* query(qvGraphicalElementType type) const;

    // The typed setters put an attribute into the slots of its own type, as `set` does. The typed
    // getters answer what the typed slot names, or else what `query` answers.

    const qvLineColour& line_colour() const { return typed<qvLineColour>(); }
    void line_colour(qvLineColour* colour) { set_typed(colour); }
    const qvLineStyle& line_style() const { return typed<qvLineStyle>(); }
    void line_style(qvLineStyle* style) { set_typed(style); }
    const qvLineWidth& line_width() const { return typed<qvLineWidth>(); }
    void line_width(qvLineWidth* width) { set_typed(width); }

    const qvTextFontIndex& text_font_index() const { return typed<qvTextFontIndex>(); }
    void text_font_index(qvTextFontIndex* index) { set_typed(index); }
    const qvCharHeight& char_height() const { return typed<qvCharHeight>(); }
    void char_height(qvCharHeight* height) { set_typed(height); }
    const qvCharSpacing& char_spacing() const { return typed<qvCharSpacing>(); }
    void char_spacing(qvCharSpacing* spacing) { set_typed(spacing); }
    const qvCharExpansion& char_expansion() const { return typed<qvCharExpansion>(); }
    void char_expansion(qvCharExpansion* expansion) { set_typed(expansion); }
    const qvCharUpVector& char_up_vector() const { return typed<qvCharUpVector>(); }
    void char_up_vector(qvCharUpVector* up) { set_typed(up); }
    const qvCharLineWidth& char_line_width() const { return typed<qvCharLineWidth>(); }
    void char_line_width(qvCharLineWidth* width) { set_typed(width); }
    const qvTextPath& text_path() const { return typed<qvTextPath>(); }
    void text_path(qvTextPath* path) { set_typed(path); }
    const qvTextPrecision& text_precision() const { return typed<qvTextPrecision>(); }
    void text_precision(qvTextPrecision* precision) { set_typed(precision); }
    const qvTextAlignment& text_alignment() const { return typed<qvTextAlignment>(); }
    void text_alignment(qvTextAlignment* alignment) { set_typed(alignment); }
    const qvTextColour& text_colour() const { return typed<qvTextColour>(); }
    void text_colour(qvTextColour* colour) { set_typed(colour); }
    const qvTextCurveApprox& text_curve_approx() const { return typed<qvTextCurveApprox>(); }
    void text_curve_approx(qvTextCurveApprox* approx) { set_typed(approx); }
    const qvTextKerning& text_kerning() const { return typed<qvTextKerning>(); }
    void text_kerning(qvTextKerning* kerning) { set_typed(kerning); }
    const qvHatchStyle& hatch_style() const { return typed<qvHatchStyle>(); }
    void hatch_style(qvHatchStyle* style) { set_typed(style); }

    const qvACharHeight& achar_height() const { return typed<qvACharHeight>(); }
    void achar_height(qvACharHeight* height) { set_typed(height); }
    const qvACharUpVector& achar_up_vector() const { return typed<qvACharUpVector>(); }
    void achar_up_vector(qvACharUpVector* up) { set_typed(up); }
    const qvATextPath& atext_path() const { return typed<qvATextPath>(); }
    void atext_path(qvATextPath* path) { set_typed(path); }
    const qvATextAlignment& atext_alignment() const { return typed<qvATextAlignment>(); }
    void atext_alignment(qvATextAlignment* alignment) { set_typed(alignment); }
    const qvATextStyle& atext_style() const { return typed<qvATextStyle>(); }
    void atext_style(qvATextStyle* style) { set_typed(style); }

    const qvMarkerType& marker_type() const { return typed<qvMarkerType>(); }
    void marker_type(qvMarkerType* type) { set_typed(type); }
    const qvMarkerColour& marker_colour() const { return typed<qvMarkerColour>(); }
    void marker_colour(qvMarkerColour* colour) { set_typed(colour); }
    const qvMarkerScale& marker_scale() const { return typed<qvMarkerScale>(); }
    void marker_scale(qvMarkerScale* scale) { set_typed(scale); }
    const qvMarkerPrecision& marker_precision() const { return typed<qvMarkerPrecision>(); }
    void marker_precision(qvMarkerPrecision* precision) { set_typed(precision); }

    const qvLightSetIndex& light_set_index() const;
    void light_set_index(qvLightSetIndex* index);
    const qvLightState& light_state() const;
    void light_state(qvLightState* state);
    const qvShadingMethod& shading_method() const { return typed<qvShadingMethod>(); }
    void shading_method(qvShadingMethod* method) { set_typed(method); }
    const qvReflectionModel& reflection_model() const { return typed<qvReflectionModel>(); }
    void reflection_model(qvReflectionModel* model) { set_typed(model); }
    const qvSurfColour& surf_colour() const { return typed<qvSurfColour>(); }
    void surf_colour(qvSurfColour* colour) { set_typed(colour); }
    const qvReflectionAttributes& reflection_attributes() const {
        return typed<qvReflectionAttributes>();
    }
    void reflection_attributes(qvReflectionAttributes* material) { set_typed(material); }
    const qvBackFaceSurfColour& back_face_surf_colour() const {
        return typed<qvBackFaceSurfColour>();
    }
    void back_face_surf_colour(qvBackFaceSurfColour* colour) { set_typed(colour); }
    const qvBackFaceReflectionAttributes& back_face_reflection_attributes() const {
        return typed<qvBackFaceReflectionAttributes>();
    }
    void back_face_reflection_attributes(qvBackFaceReflectionAttributes* material) {
        set_typed(material);
    }
    const qvBackFaceFlag& back_face_flag() const { return typed<qvBackFaceFlag>(); }
    void back_face_flag(qvBackFaceFlag* flag) { set_typed(flag); }

    // The texture attributes of a unit 0 to 9; a unit outside that range reads unit 0. Their
    // callers include the headers of the texture classes.

    template <std::same_as<qvTextureFlag> Flag = qvTextureFlag>
    const Flag& texture_flag(int unit) const {
        return typed<Flag>(on_unit(qvTEXTURE_FLAG, unit));
    }
    template <std::same_as<qvTextureFlag> Flag>
    void texture_flag(Flag* flag) {
        set_typed(flag);
    }
    template <std::same_as<qvTextureCoordGen> Generator = qvTextureCoordGen>
    const Generator& texture_coord_gen(int unit) const {
        return typed<Generator>(on_unit(qvTEXTURE_COORD_GEN, unit));
    }
    template <std::same_as<qvTextureCoordGen> Generator>
    void texture_coord_gen(Generator* generator) {
        set_typed(generator);
    }
    template <std::same_as<qvTexture> Texture = qvTexture>
    const Texture& texture(int unit) const {
        return typed<Texture>(on_unit(qvTEXTURE, unit));
    }
    template <std::same_as<qvTexture> Texture>
    void texture(Texture* texture) {
        set_typed(texture);
    }

    const qvTriangleBlockShading& triangle_block_shading() const {
        return typed<qvTriangleBlockShading>();
    }
    void triangle_block_shading(qvTriangleBlockShading* shading) { set_typed(shading); }
    const qvZbufferFlag& zbuffer_flag() const { return typed<qvZbufferFlag>(); }
    void zbuffer_flag(qvZbufferFlag* flag) { set_typed(flag); }
    const qvInteriorStyle& interior_style() const { return typed<qvInteriorStyle>(); }
    void interior_style(qvInteriorStyle* style) { set_typed(style); }
    const qvPolygonMode& polygon_mode() const { return typed<qvPolygonMode>(); }
    void polygon_mode(qvPolygonMode* mode) { set_typed(mode); }
    const qvPointCloudAtts& point_cloud_atts() const { return typed<qvPointCloudAtts>(); }
    void point_cloud_atts(qvPointCloudAtts* settings) { set_typed(settings); }
    const qvSLP& slp() const { return typed<qvSLP>(); }
    void slp(qvSLP* program) { set_typed(program); }

    const qvSurfCharacteristic& surf_characteristic() const {
        return typed<qvSurfCharacteristic>();
    }
    void surf_characteristic(qvSurfCharacteristic* characteristic) { set_typed(characteristic); }
    const qvCurveApprox& curve_approx() const { return typed<qvCurveApprox>(); }
    void curve_approx(qvCurveApprox* approx) { set_typed(approx); }
    const qvSurfDrawStyle& surf_draw_style() const { return typed<qvSurfDrawStyle>(); }
    void surf_draw_style(qvSurfDrawStyle* style) { set_typed(style); }
    const qvSurfApprox& surf_approx() const { return typed<qvSurfApprox>(); }
    void surf_approx(qvSurfApprox* approx) { set_typed(approx); }

    const qvColourApproximationIndex& colour_approximation_index() const {
        return typed<qvColourApproximationIndex>();
    }
    void colour_approximation_index(qvColourApproximationIndex* index) { set_typed(index); }
    const qvCameraIndex& camera_index() const { return typed<qvCameraIndex>(); }
    void camera_index(qvCameraIndex* index) { set_typed(index); }
    const qvPickID& pick_id() const { return typed<qvPickID>(); }
    void pick_id(qvPickID* id) { set_typed(id); }
    const qvDrawQuality& draw_quality() const { return typed<qvDrawQuality>(); }
    void draw_quality(qvDrawQuality* quality) { set_typed(quality); }
    const qvAddToNameSet& add_to_name_set() const { return typed<qvAddToNameSet>(); }
    void add_to_name_set(qvAddToNameSet* names) { set_typed(names); }
    const qvRemoveFromNameSet& remove_from_name_set() const { return typed<qvRemoveFromNameSet>(); }
    void remove_from_name_set(qvRemoveFromNameSet* names) { set_typed(names); }
    const qvLocalTransform& local_transform() const { return typed<qvLocalTransform>(); }
    void local_transform(qvLocalTransform* transform) { set_typed(transform); }

    /// Prints what `query` answers for every type, which makes the defaults that are missing.
    void print(std::ostream& out) const;

protected:
    /// Puts the attribute into the generic slot of its type alone, if the type has one.
    void setp(const qvGraphicalAttribute* attribute);
    /// What the typed slot of a type names; null for a type without one.
    const qvGraphicalAttribute* queryp(qvGraphicalElementType type) const;

private:
    using Slot = const qvGraphicalAttribute*;

    void set_typed(Slot attribute);
    /// The position of the type's generic slot, or -1.
    int attribute_index(qvGraphicalElementType type) const;
    /// A new default of a type that has a slot here, or null.
    Slot newed_default(qvGraphicalElementType type, int index) const;
    const qvGraphicalAttribute& typed_or_query(qvGraphicalElementType type) const;
    template <class Attribute>
    const Attribute& typed(qvGraphicalElementType type = Attribute::static_type) const {
        return static_cast<const Attribute&>(typed_or_query(type));
    }
    static qvGraphicalElementType on_unit(qvGraphicalElementType unit_0, int unit) {
        return qvGraphicalElementType{unit_0 + (unit >= 0 && unit <= 9 ? unit : 0)};
    }

    /// Gives a slot its object, referencing the new one before it lets go of the old.
    void put(Slot& slot, Slot attribute) const;
    /// Keeps a default that the array made itself alive as long as it may name it.
    void adopt(Slot attribute) const;
    /// Fills the typed slots with the defaults.
    void set_default();
    /// Lets go of every object, as the destructor does, and empties every slot.
    void zero();

    int the_counted;
    mutable std::vector<Slot> the_generic;
    /// Without an element store the array has no generic slots, and a typed slot keeps the
    /// default that `query` makes.
    mutable std::array<Slot, qvMAX_ATTRIBUTE> the_typed{};
    /// An array that holds no references for its slots holds one for each default it made.
    mutable std::vector<Slot> the_own_defaults;
};
