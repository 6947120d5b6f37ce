// Set_Variable: up to sixteen assignments of texts, copies, expression results, times or arrays.
#pragma once
#include <string>
#include <vector>

#include "core/module_core.h"
#include "vars/published_array.h"

namespace oc::modules {

class SetVariableCore final : public virtual ModuleCore {
public:
    static constexpr int kAssignments = 16;

    SetVariableCore();
    bool initialize() override;  // forgets which assignments were made
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override;

private:
    struct Assignment {
        std::string variable;
        std::string value;
        bool once = false;
        bool array = false;
        bool made = false;
        // The array of the last pass, published by reference, in the form its elements took. The
        // texts are declared first so that they outlive the pointers' final copy into the store.
        std::vector<std::string> texts;
        PublishedArray<std::int32_t> ints;
        PublishedArray<float> floats;
        PublishedArray<const char*> textPointers;
    };

    void assign(Assignment& a);
    void assignArray(Assignment& a);

    Assignment assignments_[kAssignments];
};

}  // namespace oc::modules
