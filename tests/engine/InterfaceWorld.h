#pragma once
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

namespace tw::test {

/// A scenario world with a 1080 x 1920 screen, so that a canvas at the reference resolution has one
/// interface unit per pixel and its centre at (540, 960). The screen size is put back afterwards.
class InterfaceWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
    }
    void TearDown() override {
        TestWorld::TearDown();
        EventSystem::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    Scene& scene() { return SceneManager::GetActiveScene(); }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& object = scene().Create(name);
        RectTransform::Of(object);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        object.AddComponent<CanvasScaler>();
        return object;
    }

    /// A child element anchored at its parent's centre, its pivot at its own centre.
    GameObject& MakeElement(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& object = parent.CreateChild(name);
        RectTransform& rt = RectTransform::Of(object);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return object;
    }

    Image& MakeImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                     Color color = Color::white()) {
        Image& image = MakeElement(parent, name, position, size).AddComponent<Image>();
        image.color = color;
        return image;
    }

    /// A button with an image that counts its clicks in `clicks`.
    Button& MakeButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       int& clicks) {
        Image& image = MakeImage(parent, name, position, size);
        Button& button = image.gameObject().AddComponent<Button>();
        button.onClick.push_back([&clicks] { ++clicks; });
        return button;
    }
};

/// A draw context that records what the interface asks it to draw (and keeps the clip stack).
class RecordingContext : public RenderContext {
public:
    struct Call {
        std::string kind;  ///< "bitmap", "fill", "text", "push", "pop"
        RectF rect;        ///< destination, fill or clip rectangle
        RectF source;
        Color color;
        float angle = 0.0f;
        bool flipY = false;
        const Bitmap* bitmap = nullptr;
        std::uint64_t bitmapId = 0;
        int fontSize = 0;
        std::vector<std::string> lines;
    };

    RecordingContext() : RenderContext(Screen::width(), Screen::height()) {}

    void DrawBitmap(const Bitmap& bitmap, const RectF& source, const RectF& dest, Color tint, float angle,
                    Vector2, bool, bool flipY) override {
        Call& call = Add("bitmap", dest, tint);
        call.source = source;
        call.angle = angle;
        call.flipY = flipY;
        call.bitmap = &bitmap;
        call.bitmapId = bitmap.id;
    }
    void FillRect(const RectF& rect, Color color) override { Add("fill", rect, color); }
    void PushClip(const RectF& rect) override {
        RenderContext::PushClip(rect);
        Add("push", rect, {});
    }
    void PopClip() override {
        RenderContext::PopClip();
        Add("pop", {}, {});
    }
    void DrawText(const TextLayout& layout, const RectF& rect, Color color) override {
        Call& call = Add("text", rect, color);
        call.fontSize = layout.fontSize;
        for (const TextLine& line : layout.lines) call.lines.push_back(line.text);
    }
    using RenderContext::DrawText;

    std::vector<Call> Draw() {
        calls.clear();
        Canvas::RenderAll(*this);
        return calls;
    }

    std::vector<Call> calls;

private:
    Call& Add(const char* kind, const RectF& rect, Color color) {
        Call& call = calls.emplace_back();
        call.kind = kind;
        call.rect = rect;
        call.color = color;
        return call;
    }
};

}  // namespace tw::test
