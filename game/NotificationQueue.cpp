/*
 * Owns the pop-up textures and draws the queue's front entry as one textured quad. Push only
 * appends; Draw does all the moving and removing, so entries wait unchanged until they reach the
 * front. LoadPictures replaces the textures without touching the queue, while Clear drops both.
 * The OpenGL calls need a current context.
 */
#include "game/NotificationQueue.h"

#include "media/TextureFile.h"

namespace {
const char* const kPopupFiles[] = {
    "Assets/Images/HUD/fullmana.tga",  "Assets/Images/HUD/lowhealth.tga", "Assets/Images/HUD/partydead.tga",
    "Assets/Images/HUD/enemydead.tga", "Assets/Images/HUD/Healing.tga",   "Assets/Images/HUD/Damage.tga",
    "Assets/Images/HUD/Strength.tga",  "Assets/Images/HUD/Defense.tga",
};
} // namespace

CNotificationQueue& CNotificationQueue::Instance()
{
    static CNotificationQueue queue;
    return queue;
}

void CNotificationQueue::LoadPictures()
{
    DeletePictures(); // every level load makes new names; the old ones must not leak
    glGenTextures(kPictureSlots, pictures);
    picturesLoaded = true;
    int slot = 0;
    // The file order must follow the PopupPicture values, which index these slots.
    for (const char* file : kPopupFiles)
        LoadTextureFile(file, pictures[slot++], texture_settings::kHudPopup);
}

void CNotificationQueue::Push(int picture) { entries.push_back({picture, kStartOffset}); }

void CNotificationQueue::Draw(float dt)
{
    if (entries.empty())
        return;
    Entry& front = entries.front();
    // From -2 to 3 at 1.2 a second, an entry lasts about 4.2 seconds.
    front.offset += kRisePerSecond * dt;
    if (front.offset > kEndOffset) {
        entries.pop_front();
        if (entries.empty())
            return;
    }
    // Fetched again because pop_front may have destroyed the entry that front refers to. The next
    // entry is drawn in this same frame, still at its start offset.
    const Entry& shown = entries.front();
    const float y = 5.0f - shown.offset;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, Picture(shown.picture));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-2, y, 0);
    glTexCoord2f(1, 0);
    glVertex3f(2, y, 0);
    glTexCoord2f(1, 1);
    glVertex3f(2, y, 1);
    glTexCoord2f(0, 1);
    glVertex3f(-2, y, 1);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CNotificationQueue::Clear()
{
    DeletePictures();
    entries.clear();
}

void CNotificationQueue::DeletePictures()
{
    if (!picturesLoaded)
        return;
    // Zeroing the names afterwards makes Picture return 0 until the next load.
    glDeleteTextures(kPictureSlots, pictures);
    for (GLuint& name : pictures)
        name = 0;
    picturesLoaded = false;
}
