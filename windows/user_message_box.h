#pragma once
// Messages of the logic code (a broken holiday list, a program directory that cannot be written)
// shown to the user in a modal box with an OK button.

void ShowUserMessagesInBoxes();
