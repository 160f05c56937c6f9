/*
 * Lays out root canvases over the screen and draws their object trees through a RenderContext.
 * RenderAll takes the sorted list from RootCanvases, refreshes each canvas and hands its object to
 * DrawTree, which recurses through active children and brackets them in clips where a mask is
 * enabled. Placement and size both derive from effectiveScaleFactor, which is worked out again
 * from the current screen at each call.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/CanvasScaler.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Mask.h"
#include "engine/Matrix4.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/Screen.h"

namespace tw {
namespace {
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void DrawTree(GameObject& object, RenderContext& context) {
    Mask* mask = object.GetComponent<Mask>();
    const bool clips = mask && mask->enabled();
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        // Hides the mask object's own graphics only; its children are still drawn below. Graphics
        // that do show are drawn before the clip is pushed, so a mask does not clip its own
        // object.
        if (clips && !mask->showMaskGraphic) continue;
        graphic->Draw(context);
    }
    auto drawChildren = [&] {
        for (int i = 0; i < object.childCount(); ++i) {
            GameObject& child = object.GetChild(i);
            if (child.activeSelf()) DrawTree(child, context);
        }
    };
    if (!clips) {
        drawChildren();
        return;
    }
    if (!mask->clipToSpriteShape) {
        context.PushClip(mask->clipRect());
        drawChildren();
        context.PopClip();
        return;
    }
    // A shaped clip draws the children once per band of the shape.
    for (const RectF& band : mask->clipRects()) {
        // Nested shaped masks multiply the work: 8 bands inside 8 bands draw the innermost
        // children 64 times. With no bands the children are not drawn at all.
        context.PushClip(band);
        drawChildren();
        context.PopClip();
    }
}
}  // namespace

float Canvas::effectiveScaleFactor() const {
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactorFor(ScreenSize());
    // A zero or negative factor falls back to 1, because size() divides by the result.
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

Vector2 Canvas::size() const { return ScreenSize() / effectiveScaleFactor(); }

bool Canvas::isRootCanvas() const {
    // The search starts at the parent and ignores the enabled flag, so even a disabled canvas
    // above makes this one nested.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::PlaceOverScreen() {
    const Vector2 screen = ScreenSize();
    const float scale = effectiveScaleFactor();
    const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    Transform& t = transform();
    if (!t.parent()) {
        t.localPosition = centre;
        t.localEulerAngles = Vector3::zero();
        t.localScale = {scale, scale, 1.0f};
    } else {
        // Under a parent the placement is set in world space, so that the parent's own transform
        // does not shift or scale the canvas.
        t.SetWorldMatrix(Matrix4::TRS(centre, Vector3::zero(), {scale, scale, 1.0f}));
    }
}

void Canvas::Refresh() { RectTransform::Of(gameObject()).Refresh(); }

void Canvas::Update() {
    if (!isRootCanvas()) return;
    Refresh();
    EventSystem::ProcessOncePerFrame();
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::RenderAll(RenderContext& context) {
    for (Canvas* canvas : RootCanvases()) {
        // Lays out again just before drawing, since hooks that ran after Update may have changed
        // the tree.
        canvas->Refresh();
        DrawTree(canvas->gameObject(), context);
    }
}

}  // namespace tw
