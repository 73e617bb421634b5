// The short floating text popup.
#include "game/battle/enemies/InforShow.h"

#include "engine/core/GameObject.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"

void InforShow::OnEnable() {
    if (engine::Text* text = showText.get()) text->text = Sys::Instance().showInforStr;
    if (engine::Animator* anim = showAnim.get()) anim->SetTrigger("move");
    // Deactivation by the pool stops this wait, so a reused popup starts its two seconds afresh.
    StartRoutine(Recycle());
}

engine::Routine InforShow::Recycle() {
    co_await engine::Wait(kShowSeconds);
    Sys::Instance().Recycle(FrameWork::tpl::inforShow, gameObject);
}
