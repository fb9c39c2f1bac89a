; blink84: an LED on RB0 of a PIC16C84 (the electrically erasable family)
; blinks from a delay loop. The data EEPROM holds a table of eight bit
; patterns, which programming writes only when asked to (--eeprom, or the
; data EEPROM page shown in the window).
;
;   gpasm -a inhx8m -n -o blink84.hex blink84.asm
        processor 16c84
        #include <p16c84.inc>

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC
        __IDLOCS 0x0184

count   equ     0x0C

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

        org     0x2100                  ; data EEPROM
        de      0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80
        end
