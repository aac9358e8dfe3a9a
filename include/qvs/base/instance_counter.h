#pragma once

#include <iterator>
#include <string_view>

/// The classes that count their live objects, in the order of the leak report.
inline constexpr std::string_view qv_counted_classes[] = {
    // Miscellaneous
    "qvGLDriver", "qvPickDriver", "qvPlotDriver", "qvGDIDriver", "qvRenderer", "qvView",
    "qvViewController", "qvCamera", "qvS", "qvPlotWindow", "qvTestWindow", "qvExplodeWindow",
    "qvColourApproximationIndex", "qvColourRangeApproximation", "qvColourSpaceApproximation",
    "qvHPColourSpaceApproximation", "qvColourSpaceDither", "qvIndexedColourApproximation",
    "qvRGBColourApproximation", "qvLockAttribute", "qvUnlockAttribute", "qvOGLTexObject",
    // Containers
    "qvAttributeArray", "qvBaseList", "qvColourTable", "qvLightSetTable", "qvFastStack",
    "qvMatrixStack", "qvNameSet", "qvNameSetStack", "qvPipeContextStack", "qvPipelineContext",
    "qvString", "qvClientStructure", "qvHighlightStructure", "qvStructureStore",
    "qvHighlightPickPath", "qvPickPath", "qvPickPathList", "gsPickPathElement", "qvFontBase",
    "qvFontBaseChar", "qvFontBaseCharList", "qvMarkerFont", "qvTextFont",
    "gsSortableMarkerScaleList", "qvVellImage", "qvVellSubImage", "gsGLPixelRectangle",
    "qvAmbientLight", "qvDirectionalLight", "qvLightSet", "qvObserverLight", "qvPointLight",
    "qvSpotLight", "qvSkyLight", "qvEnvLight", "qvDiffReflectanceMap", "qvReflectanceMap",
    "qvReflectanceMapHandler", "qvSpecReflectanceMap",
    // Attributes
    "qvACharHeight", "qvACharUpVector", "qvATextAlignment", "qvATextPath", "qvATextStyle",
    "qvAddToNameSet", "qvAppElement", "qvApplicationData", "qvBackFaceFlag",
    "qvBackFaceReflectionAttributes", "qvBackFaceSurfColour", "qvCameraIndex", "qvCharExpansion",
    "qvCharHeight", "qvCharLineWidth", "qvCharSpacing", "qvCharUpVector", "qvCurveApprox",
    "qvDrawQuality", "qvInteriorStyle", "qvLabel", "qvLightSetIndex", "qvLightState",
    "qvLineColour", "qvLineStyle", "qvLineWidth", "qvMarkerColour", "qvMarkerPrecision",
    "qvMarkerScale", "qvMarkerType", "qvPickID", "qvReflectionAttributes", "qvReflectionModel",
    "qvRemoveFromNameSet", "qvShadingMethod", "qvSurfApprox", "qvSurfCharacteristic",
    "qvSurfColour", "qvSurfDrawStyle", "qvTextAlignment", "qvTextColour", "qvTextCurveApprox",
    "qvHatchStyle", "qvTextFontIndex", "qvTextPath", "qvTextPrecision", "qvTextKerning",
    "qvTextureFlag", "qvTextureCoordGen", "qvTexture", "qvTriangleBlockShading", "qvZbufferFlag",
    // Primitives
    "qvAnnotationText", "qvApplicationPrimitive", "qvBezCurve", "qvBezSurf", "qvBox2", "qvBox3",
    "qvConicCurve", "qvCurve", "qvCurveOnSurf", "qvFace", "qvLine", "qvLocalTransform", "qvMarkers",
    "qvMultiline", "qvNewPlot", "qvNurbCurve", "qvNurbSurf", "qvPolyline", "qvStructureCall",
    "qvSurf", "qvText", "qvText2D", "qvTriangleBlock", "qvTripolator",
    // Counted, but in no report
    "qvPointCloud", "qvPolygonMode", "qvSLP", "qvSLPUniform", "qvWidgetWindow"};

/// The number of live objects of each class of `qv_counted_classes`.
extern int qv_instance_counts[std::size(qv_counted_classes)];

/// A class's position in `qv_counted_classes`, or -1.
constexpr int qv_counter_index(std::string_view class_name) {
    int index = 0;
    for (const std::string_view name : qv_counted_classes) {
        if (name == class_name)
            return index;
        ++index;
    }
    return -1;
}

/// As a member, counts the objects that contain it. It takes no room.
template <int Index>
class qvInstanceCounter {
    static_assert(Index >= 0, "the class is not in qv_counted_classes");

public:
    qvInstanceCounter() { ++qv_instance_counts[Index]; }
    qvInstanceCounter(const qvInstanceCounter&) : qvInstanceCounter() {}
    qvInstanceCounter& operator=(const qvInstanceCounter&) = default;
    ~qvInstanceCounter() { --qv_instance_counts[Index]; }
};

/// Makes a class count its live objects. It stands in the public part of the class.
#define QV_COUNT_INSTANCES(Class)                                                                  \
    static int ic_count() {                                                                        \
        return qv_instance_counts[qv_counter_index(#Class)];                                       \
    }                                                                                              \
    static const char* ic_name() {                                                                 \
        return #Class;                                                                             \
    }                                                                                              \
    [[no_unique_address]] qvInstanceCounter<qv_counter_index(#Class)> the_instance_counter
