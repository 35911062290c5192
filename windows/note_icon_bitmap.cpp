/*
 * Swaps the holder's bitmap for a note's built-in icon, deleting the old one first.
 */
#include "windows/note_icon_bitmap.h"

#include "platform/gdi.h"
#include "schedule/day_schedule.h"

void LoadNoteIconBitmap(const DaySchedule& note, CBitmap& holder)
{
    if (!note.iconBuiltIn) {
        return;
    }
    holder.DeleteObject();
    holder.LoadBitmap(note.iconBitmapId);
}
