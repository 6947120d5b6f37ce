// The base class of every processing module: its parameter table, changed flag, name, regions of
// interest, generic parameter descriptors, the eight operations the library drives, and the
// readers that turn parameter texts into numbers, flags, colours, font sizes and lists.
//
// OWNER: the module-base work (src/core/module_core.*, src/core/parameters.*). The virtual
// operations and their signatures below are fixed; module classes derive with `public virtual`.
#pragma once
#include <cstdint>
#include <string>

#include "vars/hashtable.h"

namespace oc {

constexpr int kMaxRegions = 8;
constexpr int kMaxDescriptors = 64;
constexpr int kModuleNameLength = 64;  // up to 63 characters and a NUL

// Up to 8 regions of interest; corners (x, y) and (x + width, y + height), both included.
struct RoiList {
    std::int32_t x[kMaxRegions] = {};
    std::int32_t y[kMaxRegions] = {};
    std::int32_t width[kMaxRegions] = {};
    std::int32_t height[kMaxRegions] = {};
    std::int32_t count = 0;
};

// A colour as modules draw it, with whether the text named a colour at all.
struct Color {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool valid = false;
};

struct ParameterDescriptor;  // defined in core/parameters.h

class ModuleCore {
public:
    ModuleCore();
    virtual ~ModuleCore();
    ModuleCore(const ModuleCore&) = delete;
    ModuleCore& operator=(const ModuleCore&) = delete;

    // The eight operations, in slot order.
    virtual void saveParameters();
    virtual void loadParameters();
    // `wide` holds 4 bytes per image byte, `auxiliary` one byte per image byte: scratch space.
    virtual int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    virtual int annotate(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    virtual int notifyFrame(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags);
    virtual bool initialize();
    virtual void release();
    virtual void resetBindings();

    Hashtable* parameters = nullptr;  // attached by the factory right after construction
    bool changed = false;             // set by oc_setParameter, cleared after loadParameters
    char name[kModuleNameLength] = {};
    RoiList regions;
};

}  // namespace oc
