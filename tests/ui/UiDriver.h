#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace wrtest {

// Drives the interface as a player does: finds a widget by its path of object names
// ("PausePanel/Box/ResumeButton") and presses the middle of its rectangle on the screen.
// Reads back what the canvases would draw.
class UiDriver {
public:
    explicit UiDriver(wr::HeadlessEngine& headless) : h_(headless) {}

    wr::SceneObject* Find(std::string_view path) const {
        std::vector<std::string> parts;
        std::stringstream in{std::string(path)};
        for (std::string part; std::getline(in, part, '/');) {
            parts.push_back(part);
        }
        if (parts.empty()) {
            return nullptr;
        }
        wr::SceneObject* o = h_.scene().FindByName(parts[0], true);
        for (std::size_t i = 1; o != nullptr && i < parts.size(); ++i) {
            wr::SceneObject* next = nullptr;
            for (wr::SceneObject* child : o->Children()) {
                if (child->Name() == parts[i]) {
                    next = child;
                    break;
                }
            }
            o = next;
        }
        return o;
    }

    wr::Rect RectOf(std::string_view path) const {
        wr::SceneObject* o = Find(path);
        auto* rect = o != nullptr ? o->GetComponent<wr::RectTransform>() : nullptr;
        return rect != nullptr ? rect->ScreenRect() : wr::Rect{};
    }

    bool Showing(std::string_view path) const {
        wr::SceneObject* o = Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }

    wr::Vec2 CenterOf(std::string_view path) const { return RectOf(path).Center(); }

    // A finger down and up on the widget, one frame each.
    void Tap(std::string_view path, int finger = 0) { TapAt(CenterOf(path), finger); }
    void TapAt(wr::Vec2 at, int finger = 0) {
        h_.backend().TouchDown(finger, at);
        h_.Step();
        h_.backend().TouchUp(finger, at);
        h_.Step();
    }
    // The same with the mouse.
    void Click(std::string_view path) {
        const wr::Vec2 at = CenterOf(path);
        h_.backend().MouseDown(at);
        h_.Step();
        h_.backend().MouseUp(at);
        h_.Step();
    }
    void PressKey(wr::KeyCode key) {
        h_.backend().PressKey(key);
        h_.Step();
        h_.backend().ReleaseKey(key);
        h_.Step();
    }

    // Everything the canvases draw this frame, in draw order.
    const wr::RenderList& Dump() {
        list_.Clear();
        wr::RenderContext context;
        context.screen = &h_.engine().GetScreen();
        for (const wr::Canvas* canvas : h_.scene().FindComponents<wr::Canvas>()) {
            canvas->AppendRenderItems(list_, context);
        }
        list_.Sort();
        return list_;
    }

    // The first drawn item of the object with this name and kind, or null.
    const wr::RenderItem* Item(std::string_view objectName,
                               wr::RenderItem::Kind kind = wr::RenderItem::Kind::Sprite) {
        for (const wr::RenderItem& item : Dump().Items()) {
            if (item.objectName == objectName && item.kind == kind) {
                return &item;
            }
        }
        return nullptr;
    }

    bool DrawsText(std::string_view text) {
        for (const wr::RenderItem& item : Dump().Items()) {
            if (item.kind == wr::RenderItem::Kind::Text && item.text == text) {
                return true;
            }
        }
        return false;
    }

private:
    wr::HeadlessEngine& h_;
    wr::RenderList list_;
};

}  // namespace wrtest
