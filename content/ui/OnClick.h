// A button's click bound to the screen component that handles it: the click calls one of
// the component's operations (a member function, or a callable taking the component) and
// does nothing once the component is gone, so a button outliving its screen never calls
// into a destroyed one.
#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace content::ui {

template <class T, class F>
engine::Button* OnClick(engine::Button* button, engine::Ref<T> target, F call) {
    button->onClick.AddListener([target, call] {
        if (T* live = target.get()) std::invoke(call, *live);
    });
    return button;
}

template <class T, class F>
engine::Button* OnClick(engine::Button* button, T* target, F call) {
    return OnClick(button, engine::Ref<T>(target), call);
}

}  // namespace content::ui
