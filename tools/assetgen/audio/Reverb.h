#pragma once
// A small stereo room (parallel damped combs into series allpasses, as in Schroeder's and
// Moorer's designs): mono send in, decorrelated left and right out.
#include "audio/Dsp.h"

#include <vector>

namespace audio {

class Reverb {
public:
    // roomSize 0..1 sets the feedback, damping 0..1 darkens the tail.
    Reverb(float roomSize, float damping);

    // Processes the whole send buffer; left and right get the wet signal added.
    void Process(const Samples& send, Samples& left, Samples& right);

private:
    struct Comb {
        std::vector<float> line;
        int index = 0;
        float filtered = 0.0f;
        float Process(float input, float feedback, float damping);
    };
    struct Allpass {
        std::vector<float> line;
        int index = 0;
        float Process(float input);
    };
    std::vector<Comb> combs[2];
    std::vector<Allpass> allpasses[2];
    float feedback;
    float damping;
};

} // namespace audio
