// One notch of a streetcar's traction controller: the force it gives up to its speed.
#pragma once

class TiXmlElement;

struct StreetCarTraction
{
    float maxForce = 0.0f;
    float maxSpeed = 0.0f; // metres per second; the file gives km/h
    float acceleration = 0.0f;
    float bypass = 0.0f;

    bool operator==(const StreetCarTraction&) const = default;

    void Read(TiXmlElement* pTraction);
};
