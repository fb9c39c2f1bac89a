; blink74: an LED on RB0 of a PIC16C74 (the EPROM family) blinks from a
; delay loop. An EPROM cell only goes from 1 to 0, so an erased part is
; programmed once; the ultraviolet eraser makes it blank again.
;
;   gpasm -a inhx8m -n -o blink74.hex blink74.asm
        processor 16c74
        #include <p16c74.inc>

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC
        __IDLOCS 0x0174

count   equ     0x20

        org     0x000
        goto    start

        org     0x004
start   bsf     STATUS, RP0
        clrf    TRISB ^ 0x80            ; PORTB all outputs
        bcf     STATUS, RP0
loop    movlw   0x01
        xorwf   PORTB, F                ; toggle RB0
        call    delay
        goto    loop

delay   clrf    count
wait    decfsz  count, F
        goto    wait
        retlw   0
        end
