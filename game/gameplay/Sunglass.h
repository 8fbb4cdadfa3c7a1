// A pair of sunglasses: bought ones live in the game state, the shop's offer in a catalogue
// list read from Strings\Sunglasses.xml.
#pragma once

#include <string>
#include <vector>

struct Sunglass
{
    std::string model;
    std::string desc; // shown to the player and what tells two pairs apart
    float price = 0.0f;
    int rendermode = 0; // the colour grading applied while the pair is worn
};

// Appends one pair per "sunglass" element of Strings\Sunglasses.xml, in file order; a missing
// file appends nothing and says nothing.
void LoadSunglassCatalogue(std::vector<Sunglass>& list);
