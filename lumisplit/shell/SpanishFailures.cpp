/*
 * Holds the Spanish text of every failure code and fills its places with the particulars of one
 * failure. The table kTexts pairs each Failure with a template, and both functions index it
 * directly by the code's numeric value. That lookup is correct only because the static_assert, at
 * compile time, requires the entries to follow the enum's order with each code once. Adding,
 * removing or reordering a code in the enum therefore stops the build until the table matches. The
 * templates keep the numbered places {0}, {1}, ... of the English table. A text may use them in
 * another order or more than once: kDescriptionUnknownToken puts {2} before {1}, and
 * kSplitSecretBelowBlock uses {0} twice.
 */
#include "shell/SpanishFailures.h"

#include <cstddef>

namespace lumisplit {

namespace {

// In the order of the enum, as the English table; a share is a "capa" as in
// the front dialog's own words.
constexpr FailureTextEntry kTexts[] = {
    {Failure::kNone, ""},
    {Failure::kStopped, "Detenido."},
    {Failure::kBmpCannotOpen, "ERROR: No se puede abrir {0}: {1}"},
    {Failure::kBmpIsFolder, "ERROR: No se puede abrir {0}: es una carpeta, no una imagen"},
    {Failure::kBmpNotAFile,
     "ERROR: No se puede abrir {0}: no es un archivo (una tubería, un socket o un dispositivo no "
     "pueden ser una imagen)"},
    {Failure::kBmpCannotRead, "ERROR: No se puede leer {0}: el archivo no se puede leer"},
    {Failure::kBmpEmpty, "ERROR: No se puede leer {0}: el archivo está vacío"},
    {Failure::kBmpNotBmp,
     "ERROR: No se puede leer {0}: no es un archivo BMP (no empieza por \"BM\")"},
    {Failure::kBmpShortHeaders,
     "ERROR: No se puede leer {0}: el archivo es más corto que sus cabeceras"},
    {Failure::kBmpInfoHeaderSize,
     "ERROR: No se puede leer {0}: no se admite su cabecera de información de {1} bytes (se "
     "esperan 40 o más)"},
    {Failure::kBmpDepth,
     "ERROR: No se puede leer {0}: no se admiten {1} bits por píxel (se esperan 1, 2, 4, 8 o "
     "24)"},
    {Failure::kBmpPlanes,
     "ERROR: No se puede leer {0}: no se admiten {1} planos de color (se espera 1)"},
    {Failure::kBmpCompressed,
     "ERROR: No se puede leer {0}: no se admiten píxeles comprimidos (compresión {1})"},
    {Failure::kBmpPaletteTooLarge,
     "ERROR: No se puede leer {0}: su tabla de colores de {1} entradas es demasiado grande (256 "
     "como máximo)"},
    {Failure::kBmpNegativeWidth, "ERROR: No se puede leer {0}: su anchura, {1}, es negativa"},
    {Failure::kBmpTooLarge,
     "ERROR: No se puede leer {0}: sus {1} x {2} píxeles necesitan más de 1 GiB de memoria"},
    {Failure::kBmpPaletteCutShort,
     "ERROR: ¡No se puede leer la paleta de colores del mapa de bits!\n{0}: el archivo termina "
     "dentro de su tabla de colores."},
    {Failure::kBmpOffsetBeyondEnd,
     "ERROR: No se puede leer {0}: sus píxeles empiezan en el byte {1}, más allá del final del "
     "archivo"},
    {Failure::kBmpPixelsCutShort,
     "ERROR: ¡No se puede leer la imagen!\n{0}: el archivo termina dentro de sus píxeles ({1} "
     "bytes de píxeles desde el byte {2}, en un archivo de {3} bytes)."},
    {Failure::kImageNoMemory, "ERROR: ¡No hay memoria suficiente para la imagen!"},
    {Failure::kBmpWriteDepth, "ERROR: No se puede escribir {0}: no se admiten {1} bits por píxel"},
    {Failure::kBmpWritePaletteTooLarge,
     "ERROR: No se puede escribir {0}: su tabla de colores de {1} entradas es demasiado grande "
     "(256 como máximo)"},
    {Failure::kBmpWriteNoPixels, "ERROR: No se puede escribir {0}: la imagen no tiene píxeles"},
    {Failure::kBmpWritePixelsMismatch,
     "ERROR: No se puede escribir {0}: sus píxeles no corresponden a su anchura y su altura"},
    {Failure::kBmpWriteCannotOpen, "ERROR: No se puede abrir {0}: {1}"},
    {Failure::kBmpWriteFailed,
     "ERROR: ¡No se puede escribir la imagen!\n{0}: {1}; el archivo ha quedado como estaba."},
    {Failure::kBmpWritePaletteFailed,
     "ERROR: ¡No se puede escribir la paleta de colores del mapa de bits!\n{0}: {1}; el archivo "
     "ha quedado como estaba."},
    {Failure::kFileNotRegular,
     "ERROR: {0} no es un archivo normal (es un dispositivo, una tubería o un socket): no se ha "
     "escrito nada"},
    {Failure::kBasisUnknownScheme,
     "No existe la estructura de acceso {0}: los esquemas van numerados del 0 al 4."},
    {Failure::kBasisParticipants,
     "El número de participantes n debe estar entre {0} y {1}, y es {2}."},
    {Failure::kBasisThreshold, "El umbral k debe estar entre 2 y n = {0}, y es {1}."},
    {Failure::kBasisKNTooLarge,
     "El esquema (k,n) con n = {0}, k = {1} necesita {2} subpíxeles por capa, más de los que "
     "esta herramienta puede construir (límite {3})."},
    {Failure::kBasisKNUncountable,
     "El esquema (k,n) con n = {0}, k = {1} necesita más subpíxeles por capa de los que esta "
     "herramienta puede contar."},
    {Failure::kBasisQualifiedColumns,
     "La tabla de conjuntos cualificados tiene {0} columnas, pero hay n = {1} participantes."},
    {Failure::kBasisQualifiedNotBinary,
     "La tabla de conjuntos cualificados solo puede contener 0 y 1."},
    {Failure::kBasisQualifiedEmptySet,
     "Un conjunto cualificado debe incluir al menos un participante."},
    {Failure::kBasisGeneralTooLarge,
     "La estructura de acceso general con n = {0} tiene t = {1} conjuntos prohibidos maximales y "
     "necesita {2} subpíxeles por capa, más de los que esta herramienta puede construir (límite "
     "{3})."},
    {Failure::kBasisNoQualifiedSet,
     "No se ha elegido ningún conjunto cualificado mínimo: el esquema no tiene subpíxeles que "
     "repartir."},
    {Failure::kBasisWideMethod,
     "Un esquema umbral de n = {0} participantes solo admite el método random-column; {1} "
     "admite como mucho {2} participantes."},
    {Failure::kSplitUnknownMethod,
     "No se puede encriptar: no existe el método {0} (los métodos van del 0 al 6)."},
    {Failure::kSplitBasisShape,
     "No se puede encriptar: las matrices base del blanco y del negro tienen distinta forma ({0} "
     "x {1} y {2} x {3})."},
    {Failure::kSplitParticipants,
     "No se puede encriptar: un juego de capas tiene de {0} a {1} participantes, uno por fila de "
     "las matrices base, no {2}."},
    {Failure::kSplitNoColumns,
     "No se puede encriptar: las matrices base no tienen columnas, así que no hay ningún subpíxel "
     "que dibujar."},
    {Failure::kSplitSecretEmpty, "No se puede encriptar: la imagen secreta {0} no tiene píxeles."},
    {Failure::kSplitCoverCount,
     "No se puede encriptar: este método necesita una imagen de cubierta por participante ({0}), "
     "pero se han dado {1}."},
    {Failure::kSplitCoverEmpty,
     "No se puede encriptar: la imagen de cubierta del participante {0} ({1}) no tiene píxeles."},
    {Failure::kSplitCoverSmaller,
     "No se puede encriptar: la imagen de cubierta del participante {0} ({1}) mide {2} x {3} "
     "píxeles, menos que la secreta ({4} x {5})."},
    {Failure::kSplitCoversOverBudget,
     "No se puede encriptar: las imágenes de cubierta suman {0} MiB de píxeles, más del límite de "
     "{1} MiB; use cubiertas más pequeñas (no hace falta que sean mayores que la imagen "
     "secreta)."},
    {Failure::kSplitSecretBelowBlock,
     "No se puede encriptar: el muestreo de píxeles lee la imagen secreta en bloques de {0} x {0} "
     "píxeles, pero la imagen secreta mide {1} x {2}."},
    {Failure::kSplitSharesTooWide,
     "No se puede encriptar: cada capa mediría {0} x {1} píxeles, más que el lado máximo de un "
     "BMP, de {2} píxeles."},
    {Failure::kSplitSharesTooLarge,
     "No se puede encriptar: cada capa mediría {0} x {1} píxeles ({2} MiB para {3} capas), más "
     "del límite de {4} MiB por capa y {5} MiB por juego de capas."},
    {Failure::kSplitSecondSize,
     "No se puede encriptar: el segundo secreto {0} mide {1} píxeles, pero el primero, {2}, mide "
     "{3}; los dos secretos deben medir lo mismo."},
    {Failure::kSplitSecondNotSquare,
     "No se puede encriptar: {0} mide {1} píxeles, no es cuadrada, y una capa girada {2} no "
     "cubriría la otra; use turn-180, un volteo o un desplazamiento."},
    {Failure::kSplitSecondUnmoved,
     "No se puede encriptar: la transformación {0} deja la capa donde está, y los dos secretos "
     "se verían en la misma superposición."},
    {Failure::kSplitSecondNoOverlap,
     "No se puede encriptar: el desplazamiento {0} saca la capa de un secreto de {1} píxeles; "
     "nada de ella quedaría sobre la otra capa."},
    {Failure::kSplitSecondScheme,
     "No se puede encriptar: un segundo secreto se reparte entre dos participantes, esquema "
     "2-2, no {0}."},
    {Failure::kSplitSecondMethod,
     "No se puede encriptar: un segundo secreto se hace con el método que conserva el tamaño, "
     "random-column, no {0}."},
    {Failure::kSplitRevealUnknown,
     "No se puede encriptar: '{0}' no es una transformación (flip-h, flip-v, turn-90, "
     "turn-180, turn-270 o shift:DX,DY con números enteros)."},
    {Failure::kSplitKeyNotShare,
     "No se puede encriptar con la clave {0}: no es una capa ({1} bits por píxel; una capa es "
     "una imagen BMP de 1 bit)."},
    {Failure::kSplitKeyMethod,
     "No se puede encriptar con una clave por el método {0}: solo random-column, sampling, "
     "square, smallest-filler y smallest admiten una clave, y esquemas umbral de hasta 9 "
     "capas."},
    {Failure::kSplitKeyParticipant,
     "No se puede encriptar con una clave como capa {0}: el esquema tiene las capas 1 a {1}."},
    {Failure::kSplitKeySize,
     "No se puede encriptar con la clave {0}: mide {1} x {2} píxeles, pero las capas de esta "
     "encriptación miden {3} x {4} (una clave de otro tamaño de secreto, módulo o expansión de "
     "píxel)."},
    {Failure::kSplitKeyPixel,
     "No se puede encriptar con la clave {0}: su píxel en ({1}, {2}) tiene un color que este "
     "esquema nunca da a la capa {3}."},
    {Failure::kSplitKeyBlockWeight,
     "No se puede encriptar con la clave {0}: su bloque en ({1}, {2}) tiene {3} subpíxeles "
     "negros, donde este esquema da {4} a la capa (una clave de otro esquema o expansión de "
     "píxel)."},
    {Failure::kSplitKeyBlockRepeat,
     "No se puede encriptar con la clave {0}: las copias de los subpíxeles de su bloque en ({1}, "
     "{2}) difieren, lo que este método nunca hace (una clave de otro método)."},
    {Failure::kSplitKeyScheme,
     "No se puede encriptar con la clave {0}: es una capa del juego {1}, hecha por {2}; una "
     "clave para esta encriptación debe estar hecha por {3}."},
    {Failure::kSplitKeyCountNotWritten,
     "No se ha podido escribir el número de usos de la clave {0}: {1}."},
    {Failure::kShareSetNoFolder,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: {1}."},
    {Failure::kShareSetBusy,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: otra "
     "ejecución está escribiendo allí un juego de capas."},
    {Failure::kShareSetNotAFile,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: {1} no "
     "es un archivo."},
    {Failure::kShareSetNotWritten,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: no se "
     "ha podido escribir {1}."},
    {Failure::kShareSetJournal,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: no se "
     "puede escribir su diario de escritura ({1})."},
    {Failure::kShareSetRenameFailed,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: {1}: "
     "{2}."},
    {Failure::kShareSetCannotComplete,
     "No se puede completar un juego de capas interrumpido en {0}: {1}. No se ha escrito nada."},
    {Failure::kShareSetCompleted,
     "Nota: se ha completado un juego de capas cuya escritura se interrumpió en {0}; todas sus "
     "capas son las nuevas."},
    {Failure::kShareSetUndone,
     "Nota: se ha retirado un juego de capas cuya escritura se interrumpió en {0}; todas las "
     "capas que hay allí son las anteriores."},
    {Failure::kShareSetReadBusy,
     "No se pueden leer las capas de {0}: otra ejecución lleva varios segundos escribiendo allí "
     "un juego de capas; no se ha leído nada. Vuelva a intentarlo cuando haya terminado."},
    {Failure::kShareSetNoSpace,
     "No se puede escribir el juego de capas en {0}: ocupa {1} MiB y el disco solo tiene {2} MiB "
     "libres; no se ha escrito nada. Libere espacio o elija otra carpeta."},
    {Failure::kDescriptionCannotRead,
     "No se puede leer la descripción del juego de capas {0}: {1}."},
    {Failure::kDescriptionTooLarge,
     "Se rechaza la descripción del juego de capas {0}: {1} bytes, más del límite de {2}."},
    {Failure::kDescriptionNotJson,
     "Se rechaza la descripción del juego de capas {0}: no es JSON ({1})."},
    {Failure::kDescriptionFormat,
     "Se rechaza la descripción del juego de capas {0}: esta versión no lee su formato {1}."},
    {Failure::kDescriptionMalformed, "Se rechaza la descripción del juego de capas {0}: {1}."},
    {Failure::kDescriptionUnknownToken,
     "Se rechaza la descripción del juego de capas {0}: {2} no es un valor conocido de {1}."},
    {Failure::kDescriptionParticipants,
     "Se rechaza la descripción del juego de capas {0}: un juego de capas tiene de {1} a {2} "
     "participantes, no {3}."},
    {Failure::kDescriptionThreshold,
     "Se rechaza la descripción del juego de capas {0}: su umbral k = {2} no está entre 2 y n = "
     "{1}."},
    {Failure::kDescriptionShareCount,
     "Se rechaza la descripción del juego de capas {0}: enumera {1} capas para {2} "
     "participantes."},
    {Failure::kDescriptionShareName,
     "Se rechaza la descripción del juego de capas {0}: {1} no es solo el nombre de un archivo "
     "que esté a su lado."},
    {Failure::kDescriptionNotWritten,
     "No se pueden escribir las capas en {0}; no se ha modificado ningún archivo de capa: no se "
     "puede escribir su descripción ({1})."},
    {Failure::kStackNoLayers, "ERROR: No hay capas que combinar."},
    {Failure::kStackLayerMissing, "ERROR: No se puede leer la capa {0}."},
    {Failure::kStackLayerUnread, "ERROR: No se puede leer la capa {0} ({1})."},
    {Failure::kStackLayerSmaller,
     "ERROR: La capa {0} ({1}) es más pequeña que la primera ({2} x {3} frente a {4} x {5})."},
    {Failure::kStackOverBudget,
     "ERROR: Combinar estas {0} capas necesita {1} MiB para sus píxeles y el resultado, más del "
     "límite de {2} MiB."},
    {Failure::kPrintModuleBelowDot,
     "No se puede imprimir: un módulo de {0} es más pequeño que un punto de la impresora a {1} "
     "ppp"},
    {Failure::kPrintDotGainTooLarge,
     "No se puede imprimir: un margen por ganancia de punto de {0} a cada lado no deja nada de un "
     "módulo de {1}"},
    {Failure::kPrintPaperTooSmall,
     "No se puede imprimir en {0}: el papel no deja sitio para una imagen además de los márgenes, "
     "las marcas y las etiquetas"},
    {Failure::kPrintDoesNotFit,
     "No se puede imprimir {0} en {1} con un módulo de {2}: no cabe; el módulo más grande que "
     "cabe es {3}"},
    {Failure::kPrintNeverFits,
     "No se puede imprimir {0} en {1}: no cabe ni siquiera con un punto de la impresora por "
     "módulo a {2} ppp"},
    {Failure::kPrintNoPixels, "No se puede imprimir {0}: no tiene píxeles"},
    {Failure::kPrintPageTooLarge,
     "No se puede escribir {0}: una página de {1} x {2} píxeles es demasiado grande (como máximo "
     "32767 píxeles por lado y 1 GiB)"},
    {Failure::kPrintCannotWrite, "No se puede escribir {0}: {1}"},
    {Failure::kPrintCannotDraw, "No se puede escribir {0}: no se ha podido dibujar su hoja ({1})"},
    {Failure::kPrintPdfUnexpected,
     "No se puede escribir {0}: el PDF hecho por cairo no se puede marcar para imprimirse opaco "
     "al 100 % ({1})"},
    {Failure::kPrintNameReplaced,
     "El nombre de {0} no es UTF-8 válido: la etiqueta de su hoja muestra como U+FFFD cada byte "
     "que no lo es"},
    {Failure::kPrintSystemPaperUnknown,
     "{0} indica el papel '{1}', que no es uno de los que conocemos: las hojas van en A4"},
    {Failure::kPrintSystemPaperUnread,
     "No se puede leer el papel del sistema en {0} ({1}): las hojas van en A4"},
    {Failure::kPrintQueueNoDefault, "No hay ninguna cola de impresión predeterminada ({0})"},
    {Failure::kPrintQueueNotFound, "No se puede usar la cola de impresión {0}: {1}"},
    {Failure::kPrintQueuePaperUnknown,
     "La cola de impresión {0} no indica qué papel tiene: las hojas van en {1}"},
    {Failure::kPrintQueuePaperTooSmall,
     "Las hojas son {0}, mayores que el papel de la cola de impresión {1}, {2}: allí se "
     "cortarían o cambiarían de escala. Hágalas para ese papel, o cambie el papel de la cola"},
    {Failure::kPrintQueueRefused, "La cola de impresión {0} no ha aceptado las hojas: {1}"},
    {Failure::kOptimalNoSolution,
     "No se ha encontrado ningún esquema de contraste óptimo para {0} en el tiempo máximo de {1} "
     "ms."},
    {Failure::kPairUnverified,
     "Las matrices base calculadas para {0} no han superado la comprobación exacta, así que no se "
     "usan."},
    {Failure::kOptimalTooManyColumns,
     "El esquema de contraste óptimo para {0} tiene {2} columnas por lado, más de las {1} que "
     "construyen los métodos que expanden cada píxel en subpíxeles; el método de la columna base "
     "aleatoria (random-column) admite esta estructura, o elija la construcción clásica."},
    {Failure::kHalftoneBadWidth,
     "ERROR: No se puede convertir a blanco y negro: la anchura {0} no es un número de píxeles "
     "entre 1 y 65535"},
    {Failure::kHalftoneTooLarge,
     "ERROR: No se puede convertir a blanco y negro: {0} x {1} píxeles son más de los que admite "
     "esta herramienta (268435456 píxeles como máximo)"},
    {Failure::kPictureCannotOpen, "ERROR: No se puede abrir {0}: {1}"},
    {Failure::kPictureUnsupported,
     "ERROR: No se puede leer {0}: no es una imagen en un formato que esta herramienta lea ({1})"},
    {Failure::kPictureCorrupt,
     "ERROR: No se puede leer {0}: los datos de la imagen están dañados o guardados de una forma "
     "que esta herramienta no sabe descodificar{1}"},
    {Failure::kPictureTooLarge,
     "ERROR: No se puede leer {0}: sus {1} x {2} píxeles son más de los que admite esta "
     "herramienta (268435456 píxeles como máximo); no se ha descodificado nada"},
    {Failure::kPictureCutShort,
     "ERROR: No se puede leer {0}: el archivo se acaba antes que los datos de la imagen (quedó "
     "cortado, quizá al interrumpirse una descarga o una copia){1}"},
    {Failure::kPictureOverBudget,
     "ERROR: No se puede leer {0}: descodificar sus {1} x {2} píxeles ocuparía {3} MiB de "
     "memoria, más del límite de {4} MiB; no se ha descodificado nada"},
    {Failure::kPictureNoMemory,
     "ERROR: No se puede leer {0}: no hay memoria suficiente para descodificar sus {1} x {2} "
     "píxeles"},
    {Failure::kPictureWriteFailed, "ERROR: No se puede escribir {0}: {1}"},
    {Failure::kFormatsModuleMissing,
     "ERROR: No se pueden leer ni escribir imágenes que no sean BMP: no se puede cargar {0} "
     "({1}); no se ha escrito nada. Vuelva a instalar lumisplit."},
    {Failure::kPrintModuleMissing,
     "ERROR: No se pueden imprimir hojas: no se puede cargar {0} ({1}); no se ha escrito nada. "
     "Vuelva a instalar lumisplit."},
    {Failure::kTextModuleMissing,
     "ERROR: No se puede dibujar texto: no se puede cargar {0} ({1}); no se ha escrito nada. "
     "Vuelva a instalar lumisplit."},
    {Failure::kAlignModuleMissing,
     "ERROR: No se pueden alinear capas: no se puede cargar {0} ({1}); no se ha escrito nada. "
     "Vuelva a instalar lumisplit."},
    {Failure::kSplitOverwritesInput,
     "No se puede encriptar: el juego de capas se escribiría encima de {0}, que esta encriptación "
     "lee ({1} es el mismo archivo); no se ha escrito nada. Elija otra carpeta para las capas."},
    {Failure::kSplitCannotMakeFolder, "No se puede crear la carpeta {0} para las capas: {1}."},
    {Failure::kConvertOverwritesSource,
     "ERROR: No se puede convertir {0}: el resultado se escribiría encima de la propia imagen; "
     "elija otro archivo de salida."},
    {Failure::kStackOverwritesLayer,
     "ERROR: No se puede combinar: el resultado se escribiría encima de la capa {0} ({1}); elija "
     "otro archivo de salida."},
    {Failure::kStackMixedSets,
     "Nota: las capas proceden de juegos de capas distintos ({0}); combinadas, no muestran nada "
     "de ninguno de los secretos."},
    {Failure::kStackForbiddenGroup,
     "Nota: {0} del juego {1}: un grupo prohibido de {2}, no muestra nada."},
    {Failure::kStackShareChanged,
     "Nota: la capa {0} ({1}) no es la que se escribió con el juego de capas {2}: sus píxeles han "
     "cambiado desde entonces."},
    {Failure::kInfoNoDescription,
     "{0} no dice nada de su juego de capas: no existe {1} (un juego escrito por una versión "
     "anterior o por otra herramienta)."},
    {Failure::kInfoNotInSet, "{0} no es una de las capas que describe {1}."},
    {Failure::kQrEmpty, "No hay texto con el que hacer un código QR."},
    {Failure::kQrTooLong,
     "El texto tiene {0} bytes: un código QR con corrección de errores {1} admite como mucho "
     "{2}; acórtelo o elija una corrección menor."},
    {Failure::kQrModulePixels,
     "No se puede hacer un módulo QR de {0} píxeles: ha de tener de 1 a {1} píxeles."},
    {Failure::kQrCannotEncode, "No se puede hacer el código QR: {0}"},
    {Failure::kTextEmpty, "No hay texto que dibujar: está vacío o en blanco."},
    {Failure::kTextTooLong, "El texto tiene {0} bytes: se dibujan como mucho {1}."},
    {Failure::kTextNotUtf8, "No se puede dibujar el texto: no es UTF-8 válido."},
    {Failure::kTextHeight,
     "No se pueden dibujar letras de {0} píxeles: una mayúscula mide de {1} a {2} píxeles."},
    {Failure::kTextTooLarge,
     "La imagen del texto mediría {0} x {1} píxeles, más que el lado mayor de {2} o que el "
     "máximo de píxeles, {3}; no se ha escrito nada. Use letras más pequeñas o menos texto."},
    {Failure::kTextCannotDraw, "No se puede dibujar el texto: {0}"},
    {Failure::kAlignShareTooSmall,
     "No se puede alinear {0}: tiene {1} x {2} módulos, y una capa necesita al menos {3} por "
     "lado; no se ha escrito nada."},
    {Failure::kAlignModulesDiffer,
     "No se pueden alinear {0} y {2}: la primera está ampliada {1} x {1} píxeles por módulo, la "
     "segunda {3} x {3}; las capas de un conjunto tienen los mismos módulos. No se ha escrito "
     "nada."},
    {Failure::kAlignOverBudget,
     "No se pueden alinear las capas: harían falta {0} MiB de memoria, más del límite de {1} "
     "MiB; no se ha escrito nada."},
    {Failure::kAlignNothingShows,
     "Ninguna posición de {0} sobre {1} muestra nada: la mejor supera a la siguiente solo en {2} "
     "desviaciones típicas, y hacen falta {3}. No se ha escrito nada."},
    {Failure::kAlignOverwritesShare,
     "No se puede alinear: el apilado se escribiría sobre {0}, una de las capas; no se ha "
     "escrito nada. Elija otro nombre con -o."},
    {Failure::kAlignEvenStack,
     "Ninguna posición de {0} sobre {1} muestra nada: donde mejor coinciden difieren por igual en "
     "todas partes, y sus diferencias se agrupan solo {2} veces más que las de capas sin relación "
     "(hacen falta {3}). No se ha escrito nada."},
    {Failure::kScanNoMarks,
     "{0} no muestra marcas de registro: ¿es una hoja entera impresa por lumisplit-cli print?"},
    {Failure::kScanMarksMissing,
     "{0}: se hallaron las marcas de {1}; faltan las demás ({2}): ¿está cortada la página?"},
    {Failure::kScanMarksAskew,
     "{0}: las marcas de registro halladas no están en las esquinas de una capa impresa."},
    {Failure::kScanNoGrid,
     "{0}: no se ve una cuadrícula de módulos entre las marcas de registro; ¿es la imagen nítida "
     "y fina (al menos 3 píxeles por módulo)?"},
    {Failure::kScanOverwritesPage, "La capa leída reemplazaría la página de la que se lee, {0}."},
};

// A new code cannot be built without its Spanish text.
static_assert(ListsEveryFailureInOrder(kTexts), "kTexts lists every Failure once, in enum order");

} // namespace

// Looks up the template at the position given by the code's value and hands it to FillPlaces with
// the caller's particulars. The code must be one of the enum's listed values, since the index is
// not checked at run time; the static_assert keeps every listed value in range. The particulars
// are matched by the number in each place, not by their order in the text. For example,
// kBasisThreshold with particulars {"5", "7"} yields "El umbral k debe estar entre 2 y n = 5, y es
// 7." With the default empty span, nothing is supplied for any place, and kNone's template is
// empty.
std::string SpanishFailureText(Failure code, std::span<const std::string_view> particulars) {
    // The cast turns the enum into the table index. This stays valid only while the entries follow
    // the enum's order, which the static_assert enforces.
    return FillPlaces(kTexts[static_cast<std::size_t>(code)].text, particulars);
}

// The Spanish counterpart of Fault::Text(). The fault carries its own code and particulars, so
// callers need not take them apart to get the Spanish wording.
std::string SpanishText(const Fault& fault) {
    // Only the template changes with the language: the fault's own Fill puts its particulars into
    // the Spanish text's places. Because the Spanish templates keep the English place numbers, the
    // same particulars land in the right spots even where the Spanish sentence orders them
    // differently.
    return fault.Fill(kTexts[static_cast<std::size_t>(fault.code)].text);
}

} // namespace lumisplit
