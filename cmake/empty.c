/* The shared object is made from the whole internal archive; this unit only
   gives the linker a source to start from. */
typedef int korva_empty_unit;
