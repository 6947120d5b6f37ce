// Oculane: machine-vision module library. The whole public interface.
//
// A host creates modules by catalog name, sets their parameters, runs them on 24-bit images and
// reads their published measurements back as named variables.
//
// Images are 3 bytes per pixel (blue, green, red), rows without gaps, the first row in memory being
// the bottom row of the picture. Functions that take a module do nothing when it is null. The
// library never throws across this interface and never ends the host process; failures are
// reported through the variable "SYSTEM_ERROR" and the return values listed below.
//
// The functions are meant to be called from one host thread at a time.
#ifndef OCULANE_OCULANE_H
#define OCULANE_OCULANE_H

#if defined(_WIN32)
#  if defined(OCULANE_BUILDING)
#    define OC_API __declspec(dllexport)
#  else
#    define OC_API __declspec(dllimport)
#  endif
#else
#  define OC_API __attribute__((visibility("default")))
#endif

// ---- Module catalog and creation -------------------------------------------------------------

// Creates a new module of the catalog name (compared without regard to case); null when unknown.
OC_API void* oc_getModule(const char* name);
// Writes pointers to the first `max` catalog names (repeats included) and returns how many.
OC_API int oc_getModuleList(const char** out, int max);
// Catalog descriptions; the empty text (never null) for unknown names, "else" and "end_if".
OC_API const char* oc_getModuleCategory(const char* name);
OC_API const char* oc_getModuleTip(const char* name);
OC_API const char* oc_getModuleUrl(const char* name);
OC_API const char* oc_getModuleInputs(const char* name);
OC_API const char* oc_getModuleOutputs(const char* name);

// ---- Parameters and regions of interest ------------------------------------------------------

// Parameter names may be nested group paths joined by '/', e.g. "filters/tab:2/filter:3/filter_id".
OC_API void oc_setParameter(void* module, const char* name, int value);          // 0 removes the key
OC_API void oc_setParameter(void* module, const char* name, float value);        // stored as "%5.10f"
OC_API void oc_setParameter(void* module, const char* name, const char* value);  // null/empty removes
OC_API void oc_getParameter(void* module, const char* name, int* out);
OC_API void oc_getParameter(void* module, const char* name, float* out);
// Copies at most `size` bytes; no terminator is added when the text fills the buffer.
OC_API void oc_getParameter(void* module, const char* name, char* out, int size);
// Adds a region with corners (x, y) and (x + width, y + height), both included; at most 8.
OC_API void oc_addROI(void* module, int x, int y, int width, int height);
OC_API void oc_clearROI(void* module);

// ---- Running modules -------------------------------------------------------------------------

// Runs the module in place. A module may replace the image or change its size: the new pointer and
// size come back through the arguments, and a pointer owned by the library must not be freed.
OC_API void oc_execute(void* module, unsigned char** image, int* width, int* height);
// As oc_execute on a 1-byte-per-pixel image; the buffer must hold width * height * 3 bytes.
OC_API void oc_executeGrayscale(void* module, unsigned char** image, int* width, int* height);
// Lets the module draw its results into the image.
OC_API void oc_annotate(void* module, unsigned char** image, int* width, int* height);

// ---- Variables -------------------------------------------------------------------------------

OC_API void oc_setVariable(const char* name, const char* value);
OC_API void oc_setVariable(const char* name, int value);
OC_API void oc_setVariable(const char* name, float value);
// "NAME:3" selects element 3 of an array variable. Absent names read as 0 or the empty text.
OC_API void oc_getVariable(const char* name, int* out);
OC_API void oc_getVariable(const char* name, float* out);
OC_API void oc_getVariable(const char* name, char* out, int size);
OC_API void oc_setArrayVariable(const char* name, const int* values, int count);
OC_API void oc_setArrayVariable(const char* name, const float* values, int count);
// Writes at most `max` values and returns how many; a name that is no variable is evaluated as a
// value text (a number, a variable reference or an expression in square brackets).
OC_API int oc_getArrayVariable(const char* name, int* out, int max);
OC_API int oc_getArrayVariable(const char* name, float* out, int max);
// One line "name;value\n" per variable, NUL-terminated; returns the bytes written including the NUL.
OC_API int oc_getAllVariables(char* out, int size);

// ---- Stored images ---------------------------------------------------------------------------

OC_API void oc_setMarkedImage(const char* name, const unsigned char* image, int width, int height);
OC_API void oc_setGrayMarkedImage(const char* name, const unsigned char* image, int width, int height);
// False for an unknown name, or (after writing width and height) when `size` is too small.
OC_API bool oc_getMarkedImage(const char* name, unsigned char* buffer, int* width, int* height, int size);
// A library-owned buffer of at least width * height * 3 bytes, valid until the frame buffers are
// next resized or oc_cleanup runs; null when the size is refused or memory runs out.
OC_API unsigned char* oc_allocWorkingImage(int width, int height);

// ---- Pixel layout conversions (in place) -----------------------------------------------------

OC_API void oc_convertRGBAToFBGR(unsigned char* image, int width, int height);
OC_API void oc_convertFBGRToRGBA(unsigned char* image, int width, int height);
OC_API void oc_convertRGBToFBGR(unsigned char* image, int width, int height);
OC_API void oc_convertFBGRToRGB(unsigned char* image, int width, int height);
OC_API void oc_convertToBGR(unsigned char* image, int width, int height);
OC_API void oc_convertFromBGR(unsigned char* image, int width, int height);
OC_API void oc_convertGrayscaleToMonochrome(unsigned char* image, int width, int height);
OC_API void oc_convertMonochromeToGrayscale(void* unused, unsigned char* image, int width, int height);

// ---- Programs, shutdown, capture -------------------------------------------------------------

// Loads a pipeline program and creates the modules it names (its settings are not applied):
// 1 done (also for a missing or empty file), -1 version not accepted, -2 unknown module name.
OC_API int oc_loadRuzeDazi(const char* path);
// ---- Host support ----------------------------------------------------------------------------

// The value the module's process returned in its last oc_execute or oc_executeGrayscale (with
// regions, the last region's): 1 as a rule, "If_Statement" 1 when its conditions hold and -3 when
// not, "Exit" -1. 0 for a null module or one that has not run since it was created.
OC_API int oc_getLastResult(void* module);
// Loads a program as oc_loadRuzeDazi does and also applies its settings: each module element's child
// elements become parameters (nested elements as '/' paths), read at the module's next run. Writes
// the first `max` module handles and names in file order ("else" and "end_if" included; names stay
// valid until oc_cleanup) and the number of modules to *count. Returns oc_loadRuzeDazi's codes.
OC_API int oc_loadProgram(const char* path, void** modules, const char** names, int max, int* count);

// Destroys every module created and frees the frame buffers.
OC_API void oc_cleanup();
// Image capture entry points kept for hosts that call them; they do nothing and return 0.
OC_API int oc_startImageCapture(const char* name, int* width, int* height, int flags, unsigned char* buffer);
OC_API int oc_stopImageCapture(int handle);
OC_API int oc_getImageCapture(int handle, unsigned char* buffer, int width, int height);

#endif
