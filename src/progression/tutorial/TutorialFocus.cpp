#include "progression/tutorial/TutorialFocus.h"

#include "characters/CameraController.h"
#include "characters/Player.h"
#include "foundation/NuxExtensionsManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "state/DataKeys.h"
#include "state/SaveStoreExtension.h"
#include "ui/framework/LoadingGUI.h"
#include "ui/world/TransformFollowerUI.h"

namespace {

CameraController* Cameras() {
    return ServiceLocator::Instance()->GetService<CameraController>(false);
}

// The tutorial sits below the stations and so below the mart's directory; a map has one player.
Player* MapPlayer() {
    return Engine::Runtime::Get().FindObjectOfType<Player>();
}

}  // namespace

const std::string& TutorialFocus::ShowedKey() {
    DataIdentifier* id = Identifier();
    const std::string& unique = id ? id->UniqueID : showedKeyId;
    if (showedKey.empty() || unique != showedKeyId) {
        showedKeyId = unique;
        showedKey = std::string(DataKeys::IS_SHOWED_TUTORIAL) + showedKeyId;
    }
    return showedKey;
}

bool TutorialFocus::IsShowed() {
    return SaveStoreExtension::GetBool(ShowedKey(), false);
}

TransformFollowerUI* TutorialFocus::CurrentPointer() const {
    return currentPointer.Get();
}

void TutorialFocus::Start() {
    if (autoShow && !IsShowed()) Show();
}

void TutorialFocus::CheckToShow() {
    if (!IsShowed() && IsTurn()) Show();
}

bool TutorialFocus::IsTurn() {
    TutorialFocus* before = after.Get();
    return !before || (before->IsShowed() && !before->CurrentPointer() && !before->IsShowing());
}

void TutorialFocus::Show(std::function<void()> finish) {
    SpawnTutorialPointer();
    if (!caption.empty())
        if (IFollowerLayer* hud = IFollowerLayer::Current()) hud->ShowGuideText(this, caption);
    FocusCamera(std::move(finish));
    SaveStoreExtension::SetBool(ShowedKey(), true);
}

void TutorialFocus::SpawnTutorialPointer() {
    if (!showPointer) return;
    IFollowerLayer* hud = IFollowerLayer::Current();
    if (!hud) return;
    // A second Show replaces the reference; the pointer shown before stays with nobody to hide it.
    currentPointer = hud->SpawnControlPositionUI(tutorialPointerTemplate, tutorialPointerFollowTarget.Get());
}

void TutorialFocus::FocusCamera(std::function<void()> finish) {
    if (!focusCamera) {
        if (finish) finish();
        return;
    }
    if (LoadingCoversTheMap()) {
        NuxExtension::NuxExtensionsManager::Instance()->StartCoroutine(
            VisitAfterLoading(Engine::Ref<TutorialFocus>(this), std::move(finish)));
        return;
    }
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    // The visit still waiting ends here, its completion before this one moves the camera.
    tweens.CompleteById(kTweenId);
    isShowing = true;
    CameraController* cameras = Cameras();
    if (cameras) cameras->SetCameraFollow(cameraFollowTarget.Get(), true);
    const float wait = (cameras ? cameras->TimeChangeCamera() : 0.0f) + timeFocus;
    Engine::Ref<TutorialFocus> self(this);
    tweens
        .DelayedCall(
            wait, [self, finish = std::move(finish)] { EndFocus(self.Get(), finish); }, true)
        .SetId(kTweenId);
}

void TutorialFocus::EndFocus(TutorialFocus* focus, const std::function<void()>& finish) {
    if (focus) focus->isShowing = false;
    // Hidden while the camera was still away: the visit's end is when the step is done.
    if (focus && !focus->currentPointer) focus->OfferNext();
    if (Player* player = MapPlayer()) player->RefocusCamera();
    if (finish) finish();
}

bool TutorialFocus::LoadingCoversTheMap() {
    LoadingGUI* loading = LoadingGUI::Ins();
    return loading && loading->isOpenning && loading->gameObject()->activeInHierarchy();
}

Engine::Routine TutorialFocus::VisitAfterLoading(Engine::Ref<TutorialFocus> self,
                                                 std::function<void()> finish) {
    co_await Engine::WaitWhile{[] { return LoadingCoversTheMap(); }};
    if (TutorialFocus* focus = self.Get())
        focus->FocusCamera(std::move(finish));
    else if (finish)
        finish();
}

void TutorialFocus::HideTutorial() {
    Engine::Log::Debug("Hide tutorial {}", gameObject()->name());
    if (TransformFollowerUI* pointer = currentPointer.Get()) pointer->Recyle();
    currentPointer = nullptr;
    if (IFollowerLayer* hud = IFollowerLayer::Current()) hud->HideGuideText(this);
    OfferNext();
}

void TutorialFocus::OfferNext() {
    // Done with this step (shown, no pointer, no camera visit): the next one may come, if it was
    // waiting for this one.
    if (isShowing) return;
    if (TutorialFocus* later = next.Get(); later && later->showAfterPrevious && IsShowed())
        later->CheckToShow();
}
