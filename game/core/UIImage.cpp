// Picks the sprite for the player's language.
#include "game/core/UIImage.h"

#include "game/data/GameDate.h"

void UIImage::OnEnable() {
    engine::Image* image = targetImage.get();
    if (!image || changeImages.size() < 2) return;
    image->sprite = GameDate::Instance().date.language == 1 ? changeImages[0] : changeImages[1];
}
